// Server packets straight into the dispatcher, one after another, on a client without a table
// window. Input: byte 0 the local seat bit, byte 1 the plug-in state (low bits) and watch mode
// (bit 7), then 272-byte packets.
#include <QApplication>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dispatch/dispatcher.h"
#include "fake_platform.h"
#include "net/packet_codec.h"
#include "plugin/item_plugin.h"
#include "state/client.h"

namespace {

class CountingPlugin final : public ItemPluginObject {
 public:
  void Rec_MSG(Packet& packet) override { last = packet[3]; }
  uint8_t last = 0;
};

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The notice dialog is a window, so the harness needs an application; it lives until the process
// ends, because destroying it among the exit handlers would outlive Qt's own objects.
void StartApplication() {
  static int argc = 1;
  static char name[] = "dispatch_fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (qInstallMessageHandler(Quiet), StartApplication(), true);
  (void)quiet;
  if (size < 2) return 0;

  testing_support::FakePlatform fake;
  auto client = std::make_unique<Client>(fake.platform);
  client->connection.LobbyTitle = "lobby";
  client->table.SeatTable[0].SeatBit = data[0] & 15;
  client->table.SeatTable[0].AccountName = "me";
  client->social.ItemPluginState = static_cast<int16_t>((data[1] & 3) - 1);
  client->social.ItemPlugin.reset(new CountingPlugin());
  client->connection.ItemPluginAllowed = 1;
  client->connection.WatchMode = (data[1] & 0x80) ? -1 : 0;

  for (size_t at = 2; at + kPacketSize <= size && !fake.exit.ended; at += kPacketSize) {
    Packet& p = client->connection.CurrentPacket;
    std::copy_n(data + at, kPacketSize, p.begin());
    client->connection.CurrentCommand = DecodeCommandRecord(p);
    DispatchServerCommand(*client, client->connection.CurrentCommand);
  }
  return 0;
}
