#pragma once
// Run state of the connection subsystem: command-line settings, the lobby link, the rings.

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstdint>

#include "core/packet.h"
#include "platform/winsock_control.h"
#include "state/command_line_fields.h"

struct ConnectionState : CommandLineFields {
  // The folder of the executable: "beside the program". main() sets it; a test may point it at a
  // folder of its own. Files beside the program are found through ProgramFolderPath().
  QString ProgramFolder;
  QString ProgramFolderPath() const {
    return ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
  }

  // The game server connection.
  platform::WinsockControl Winsock1;

  // Packet rings; each read index and SendWriteIndex move in whole packets, so a packet never
  // straddles the end of a ring. ReceiveWriteIndex moves by single bytes.
  std::array<uint8_t, kRingSize> SendRing{};
  std::array<uint8_t, kRingSize> ReceiveRing{};
  int32_t SendReadIndex = 0;
  int32_t SendWriteIndex = 0;
  int32_t ReceiveReadIndex = 0;
  int32_t ReceiveWriteIndex = 0;

  Packet CurrentPacket{};
  CommandRecord CurrentCommand;
  std::array<uint8_t, 2> SessionBytes{};  // copied from every received packet, stamped on every sent one
  int32_t TableId = 0;
  std::array<QString, 4> ServerSeatNames;  // by the server's seat index
  QString ChatText;  // the next chat line to send; SendCommand empties it
  int16_t ChatBlinkCount = 0;

  // Main-loop task flags and counters set by the codec and the socket's data event.
  bool SendPending = false;
  int16_t SendTicks = 0;
  bool ReceivePending = false;
  int16_t ReceiveTicks = 0;

  // SOCKS5 handshake: while ProxyHandshakeDone is 0 received bytes go to ProxyRing.
  int16_t ProxyHandshakeDone = -1;
  uint8_t SocksStep = 0;
  std::array<uint8_t, kProxyRingSize> ProxyRing{};
  int32_t ProxyWriteIndex = 0;
  int32_t ProxyReadIndex = 0;
};
