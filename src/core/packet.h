#pragma once
// The one message format between client and game server. A packet is 272 bytes in both directions,
// with no length field, delimiter or checksum: a packet boundary is found only by counting 272 bytes
// from the start of the connection.

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int kPacketSize = 272;

using Packet = std::array<uint8_t, kPacketSize>;

// The send and receive rings hold exactly 128 packets; the SOCKS5 replies have a ring of their own.
inline constexpr int kRingPackets = 128;
inline constexpr int kRingSize = kPacketSize * kRingPackets;  // 34,816
inline constexpr int kProxyRingSize = 1024;

// The in-memory form of a packet header.
struct CommandRecord {
  int16_t Command = 0;
  uint8_t SubByte = 0;
  uint8_t Seat = 0;  // a SeatBit or seat mask; for a received chat line possibly the sender's side
  uint8_t ExtraByte = 0;
  std::array<int16_t, 4> Params{};
};

// Byte offsets of the fields every command may use.
inline constexpr int kCommandAt = 3;  // the receiver reads the low byte of the big-endian command
inline constexpr int kSeatAt = 6;
inline constexpr int kPayloadStart = 16;
inline constexpr int kSessionBytesAt = 260;
inline constexpr int kTableIdAt = 268;

// Command numbers, as both sides use them.
enum ServerCommand : int16_t {
  CmdDealFour = 1,
  CmdDiscard = 2,
  CmdSeatName = 3,
  CmdHandStart = 4,
  CmdDrawOne = 5,
  CmdTurnPrompt = 6,
  CmdAction = 7,
  CmdHandScore = 9,
  CmdWildTile = 14,
  CmdRevealHand = 15,
  CmdTableState = 16,  // from the client: TableReady (Params(3) 1) and TableLeave (all 0)
  CmdResultItems = 17,
  CmdLogin = 18,
  CmdChat = 19,
  CmdUserInfo = 20,
  CmdPlayerLeft = 21,
  CmdServerText = 22,
  CmdPlayerReady = 23,
  CmdKeepAlive = 24,
  CmdReconnect = 28,
  CmdReconnectResult = 29,
  CmdRestoreState = 40,
  CmdRestoreHeader = 41,
  CmdPluginData = 44,
  CmdPluginMessage = 45,
  CmdPluginScoreReady = 46,
};

// Params(3) of CmdTableState; every other value is TableOutOfCoins.
enum TableStateSub : int16_t { TableStateInfo = 0, TableStatePlayersLeft = 1, TableStateEntered = 2 };

enum ChatKind : int16_t { ChatFreeText = 0, ChatPhraseList1 = 1, ChatPhraseList2 = 2 };

// The header of a received packet: byte 3 the command, the seat nibble, Params signed for
// CmdResultItems and their low byte for every other command.
CommandRecord DecodeCommandRecord(const Packet& packet);

// Writes the two session bytes into their place of a packet about to be sent.
void StampSessionBytes(Packet& packet, const std::array<uint8_t, 2>& sessionBytes);

// The chat text of a received CmdChat packet: GBK from byte 16, a byte of 0x80 or above taking
// the next byte with it, ending before the first 0 character or after byte 215.
QString DecodeChatText(const Packet& packet);
