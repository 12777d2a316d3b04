// A hand of the table simulator over loopback TCP, the connection dropped in the middle: the
// client reconnects on the manual clock, the simulator restores the running hand, and the hand is
// played on to the wall's end on the restored table.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>

#include "dispatch/hand_start.h"
#include "hand_script.h"
#include "input/hand_input.h"
#include "lobby/lobby_window.h"
#include "net/packet_codec.h"
#include "restore_script.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "table/hand_fixture.h"
#include "wait_until.h"

namespace {

using testing_support::ScriptedServer;

int BreakOf(const table_sim::HandScript& script) {
  return BreakWall(RelativeSide(uint8_t{1}, script.DealerBit()), script.Dice()).WallFront;
}

struct RestoreLoopback : ::testing::Test {
  RestoreLoopback() {
    Client& c = table.client;
    InstallMainLoopTimers(c);
    InstallHandInput(c);
    table.form.resize(1024, 768);
    table.form.show();
    c.connection.LobbyTitle = "lobby";
    c.connection.ServerHost = ScriptedServer::Host();
    c.connection.ServerPort = static_cast<int16_t>(server.Port());
    c.connection.ConnectMode = ConnectDirect;
    c.loop.LoginPacket[3] = CmdLogin;
  }
  void SetUp() override {
    Client& c = table.client;
    ConnectToServer(c);
    ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 1; })) << "the login";
    server.ClearPackets();
    c.loop.LoginPending = 0;
    const char* names[] = {"me", "left", "across", "right"};
    for (int side = 0; side < 4; ++side) {
      c.table.SeatTable[side].SeatBit = HandTable::Bit(side);
      c.table.SeatTable[side].AccountName = QString::fromLatin1(names[side]);
    }
    c.dispatch.TableInputEnabled = -1;
    c.input.ButtonLatch[2] = -1;
    ClearTable(c);
    ResetTableLayout(c);
    ResetSeats(c);
  }
  bool RunUntil(const std::function<bool()>& done, int maxSteps = 3000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      table.fake.clock.Run(10, 10);
      if (i % 10 == 9)
        testing_support::WaitUntil([] { return false; }, 1);
      else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done();
  }
  bool Drained() { return ReceiveQueuedBytes(table.client) == 0 && !server.PartialBytes(); }
  SeatRecord& Me() { return table.client.table.SeatTable[0]; }
  std::vector<int16_t> LocalRow() {
    std::vector<int16_t> row;
    for (int i = Me().FirstConcealed; i < Me().FirstConcealed + Me().ConcealedCount; ++i)
      row.push_back(Me().Slots[static_cast<size_t>(i)].Tile);
    std::sort(row.begin(), row.end());
    return row;
  }
  void PressHandTile(int k) {
    forms::Image& img = table.form.MJ_Image(Me().Slots[static_cast<size_t>(Me().FirstConcealed + k)].Image);
    QTest::mouseClick(&img.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  }
  bool AtPrompt(const table_sim::HandScript& script) {
    const Client& c = table.client;
    return script.Finished() ||
           (script.AwaitingPlayer() && c.input.DiscardAllowed == -1 && c.input.State == InputWaiting && Drained());
  }

  HandTable table{1.0f};
  ScriptedServer server;
};

TEST_F(RestoreLoopback, ADroppedHandIsRestoredAndPlayedToTheWallsEnd) {
  Client& c = table.client;
  table_sim::HandScript script(server, 1, 20261219);
  qsizetype seen = 0;
  int reconnects = 0;
  server.onPacket = [&] {
    for (; seen < server.Packets().size(); ++seen)
      if (table_sim::IsReconnect(server.Packets()[seen])) {
        ++reconnects;
        server.Send(table_sim::RestorePackets(script, 1));
      }
    script.OnClientPackets();
  };
  script.Start();
  int prompts = 0;
  bool dropped = false;
  while (!script.Finished()) {
    ASSERT_TRUE(RunUntil([&] { return AtPrompt(script); })) << "after " << prompts << " prompts";
    if (script.Finished()) break;
    if (prompts == 3 && !dropped) {
      dropped = true;
      c.connection.TableId = 511;
      c.connection.SessionBytes = {0x12, 0x34};
      c.loop.LoggedIn = -1;
      c.loop.WatchConnection = true;
      server.Close();
      ASSERT_TRUE(RunUntil([&] { return reconnects == 1 && AtPrompt(script); }, 6000)) << "the reconnect";
      const QByteArray& request = server.Packets()[seen - 1];
      EXPECT_EQ(request.mid(268, 4), QByteArray("\xFF\x01\x00\x00", 4));
      EXPECT_EQ(static_cast<uint8_t>(request[260]), 0x12);
      EXPECT_EQ(c.dispatch.WatchViewLive, -1);
      EXPECT_EQ(c.dispatch.HandInProgress, -1);
      EXPECT_EQ(c.table.WallFront, (BreakOf(script) + script.TilesTaken()) % 136);
    }
    ++prompts;
    std::vector<int16_t> held = script.PlayerHand();
    std::sort(held.begin(), held.end());
    ASSERT_EQ(LocalRow(), held) << "the client's hand is the server's at prompt " << prompts;
    PressHandTile(prompts % Me().ConcealedCount);
    ASSERT_TRUE(RunUntil([&] { return script.PlayerDiscards() == prompts || script.Finished(); }));
  }
  ASSERT_TRUE(RunUntil([&] { return Drained(); }));
  EXPECT_TRUE(dropped);
  EXPECT_EQ(script.TilesLeft(), 0);
  std::vector<int16_t> held = script.PlayerHand();
  std::sort(held.begin(), held.end());
  EXPECT_EQ(LocalRow(), held);
}

}  // namespace
