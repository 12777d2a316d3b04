// Server bytes through the whole receive path onto a laid-out table: the receive ring, TakePacket
// and the dispatcher, with the manual clock moved on between packets so that waits and animations
// run. Sound is off and no plug-in runs. Input: byte 0 the local seat bit, byte 1 watch mode (bit
// 7) and the clock step between packets in 10 ms units (low bits), then the server's bytes, whole
// 272-byte packets: the seeds begin with a seating.
#include <QApplication>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dispatch/dispatcher.h"
#include "fake_platform.h"
#include "net/packet_codec.h"
#include "net/socket_events.h"
#include "session/packet_intake.h"
#include "social/item_plugin.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_clearing.h"
#include "table/table_layout.h"
#include "table/table_model.h"

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The table window needs an application; it lives until the process ends, because destroying it
// among the exit handlers would outlive Qt's own objects.
void StartApplication() {
  static int argc = 1;
  static char name[] = "session_fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// One table window per process: laying it out takes far longer than a run. Each input gets a fresh
// client whose table is reset as before a hand.
struct Table {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
  Table() {
    client.display.form = &form;
    BuildPictureTables(client);
    LayoutTableControls(client);
    LayoutPlayArea(client);
    client.display.form = nullptr;
  }
};

}  // namespace

// Fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (qInstallMessageHandler(Quiet), StartApplication(), true);
  (void)quiet;
  if (size < 2) return 0;

  static Table* table = new Table();
  testing_support::FakePlatform& fake = table->fake;
  fake.exit.ended = false;
  auto client = std::make_unique<Client>(fake.platform);
  Client& c = *client;
  c.display.form = &table->form;
  BuildPictureTables(c);
  ClearTable(c);
  ResetTableLayout(c);
  ResetSeats(c);
  c.connection.LobbyTitle = "lobby";
  c.table.SeatTable[0].SeatBit = data[0] & 15;
  c.table.SeatTable[0].AccountName = "me";
  c.social.ItemPluginState = PluginUnavailable;
  c.sound.FunctionSoundsOn = 0;
  c.connection.WatchMode = (data[1] & 0x80) ? -1 : 0;
  const int stepMs = 10 * (data[1] & 0x3F);

  for (size_t at = 2; at + kPacketSize <= size && !fake.exit.ended; at += kPacketSize) {
    ReceiveBytes(c, reinterpret_cast<const char*>(data + at), kPacketSize);
    while (ReceiveQueuedBytes(c) >= kPacketSize && !fake.exit.ended) {
      TakePacket(c);
      DispatchServerCommand(c, c.connection.CurrentCommand);
    }
    if (stepMs > 0 && !fake.exit.ended) fake.clock.Advance(stepMs);
  }
  c.display.form = nullptr;
  return 0;
}
