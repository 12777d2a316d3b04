// A spectator started from a command line without the final "$" watches the table simulator's
// table over loopback TCP on the manual clock: the login answer and the table entered bring the
// window up, the restore header, the four players' records and the four restore messages set the
// table up around the watched player, then two hands go on with every seat's deals, draws,
// discards, pengs and kongs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>

#include "fake_platform.h"
#include "net/packet_codec.h"
#include "results/score_board.h"
#include "scripted_server.h"
#include "session/table_window.h"
#include "spectator_script.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "wait_until.h"

namespace {

using testing_support::ScriptedServer;
using table_sim::SpectatorScript;

constexpr uint64_t kWatchedId = 987654321;

struct WatchLoopback : ::testing::Test {
  WatchLoopback() { client.display.form = &form; }
  bool RunUntil(const std::function<bool()>& done, int maxSteps = 3000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      fake.clock.Run(50, 10);
      if (i % 10 == 9)
        testing_support::WaitUntil([] { return false; }, 1);
      else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done();
  }
  // The server sends the bytes and the client dispatches all of them.
  bool Serve(const QByteArray& bytes) {
    const int32_t target = (client.connection.ReceiveWriteIndex + static_cast<int32_t>(bytes.size())) % kRingSize;
    server.Send(bytes);
    return RunUntil([&] {
      const ConnectionState& c = client.connection;
      return c.ReceiveWriteIndex == target && c.ReceiveReadIndex == target && ReceiveQueuedBytes(client) == 0;
    });
  }
  QString Line(int line) { return form.Sysmsg(line).ListCount() ? form.Sysmsg(line).List(0) : QString(); }
  uint8_t BitOf(int side) const { return client.table.SeatTable[static_cast<size_t>(side)].SeatBit; }
  // Every seat's row as many tiles as the server holds for it, no wall image in two rows.
  void ExpectRowsMatch(const SpectatorScript& script) {
    std::set<int> images;
    int held = 0;
    for (int side = 0; side < 4; ++side) {
      const SeatRecord& s = client.table.SeatTable[static_cast<size_t>(side)];
      ASSERT_EQ(s.ConcealedCount, script.HeldBy(s.SeatBit)) << "side " << side;
      for (int k = s.FirstConcealed; k < s.FirstConcealed + s.ConcealedCount; ++k) images.insert(s.Slots[k].Image);
      held += s.ConcealedCount;
    }
    EXPECT_EQ(static_cast<int>(images.size()), held);
  }

  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
  ScriptedServer server;
};

TEST_F(WatchLoopback, ASpectatorWatchesTheRunningHandAndTheNext) {
  Form_Load(client, QStringLiteral("watcher$pw$127.0.0.1$%1$东风厅$%2").arg(server.Port()).arg(kWatchedId));
  ASSERT_FALSE(fake.exit.ended);
  ASSERT_EQ(client.connection.WatchMode, -1);
  ASSERT_TRUE(RunUntil([&] { return !server.Packets().isEmpty(); })) << "the login";
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(Line(0), "正在连接服务器...");

  SpectatorScript script(kWatchedId, 1);  // a seed whose hands have claims and a hu
  ASSERT_TRUE(Serve(script.LoginAnswer()));
  EXPECT_FALSE(form.isMinimized()) << "the table entered brings the window up";
  EXPECT_EQ(Line(0), "连接服务器成功！");
  // The watched player at the bottom: bit 8 right, bit 1 across, bit 2 left.
  EXPECT_EQ(BitOf(0), SpectatorScript::WatchedBit());
  EXPECT_EQ(BitOf(1), 2);
  EXPECT_EQ(BitOf(2), 1);
  EXPECT_EQ(BitOf(3), 8);
  EXPECT_EQ(form.Tou(2).PictureId(), 401) << "face w1";
  EXPECT_EQ(form.Tou(1).PictureId(), 200) << "face m10";
  EXPECT_EQ(client.restore.WatchViewLive, -1);
  ExpectRowsMatch(script);
  EXPECT_EQ(fake.clock.SleptMs(), 0);

  // The running hand to its end: every discard enlarged for a second, every claim of a
  // seat but the watched one with its two seconds.
  int steps = 0;
  while (script.Hand() == 1 && !script.Finished() && steps < 400) {
    ASSERT_TRUE(Serve(script.NextStep())) << "step " << steps;
    if (script.Hand() == 1) ExpectRowsMatch(script);
    ++steps;
  }
  ASSERT_EQ(script.Hand(), 2);
  EXPECT_GT(script.Claims(), 0) << "the seed gives claims";
  EXPECT_EQ(fake.clock.SleptMs(), 1000 * script.Discards() + 2000 * script.OthersClaims());
  EXPECT_FALSE(fake.exit.ended);

  // The next hand from its deal: every hand face down, the watched seat's codes kept.
  ASSERT_TRUE(Serve(script.NextStep()));
  ExpectRowsMatch(script);
  const SeatRecord& me = client.table.SeatTable[0];
  for (int k = me.FirstConcealed; k < me.FirstConcealed + me.ConcealedCount; ++k) {
    EXPECT_TRUE(IsTileCode(me.Slots[k].Tile)) << k;
    EXPECT_EQ(form.MJ_Image(me.Slots[k].Image).PictureId(), client.display.TilePictures[StandingBackPicture(0)]);
  }
  while (!script.Finished() && steps < 800) {
    ASSERT_TRUE(Serve(script.NextStep())) << "step " << steps;
    if (!script.Finished()) ExpectRowsMatch(script);
    ++steps;
  }
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(fake.exit.ended);

  // One of the hands was won: its end shows the spectator the board with the winner's name.
  ASSERT_NE(script.LastWinner(), 0) << "the seed gives a won hand";
  const int side = RelativeSide(SpectatorScript::WatchedBit(), script.LastWinner());
  EXPECT_EQ(client.results.WinnerSide, side);
  EXPECT_EQ(ScoreWindow(client).ID(side).Caption(), client.seating.SeatInfo[static_cast<size_t>(side)].Nickname);
}

}  // namespace
