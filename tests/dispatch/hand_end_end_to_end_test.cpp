// The end of a hand over loopback TCP: the scripted server's hand scores and result items reach the
// real table window, and the next-hand countdown readies the player on the manual clock.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/ini_file.h"
#include "hand_end_script.h"
#include "hand_script.h"
#include "loopback_table.h"
#include "results/hero_board.h"
#include "results/score_board.h"

namespace {

// Points the program folder at a temporary directory, so that info.vqx is written there and goes
// away with the object. It is kept apart from the gtest class so that a test can open a further
// client and server of its own.
struct HandEndLoopback : LoopbackTable {
  HandEndLoopback() { client.connection.ProgramFolder = folder.path(); }
  // `coin` fills only the lowest byte of the coin result, and the 1 in word 1 leaves its sign
  // positive. The session bytes 0x5A and 0xA5 are the ones later expected back at bytes 260 and
  // 261 of the ready packet.
  static QByteArray Score(quint8 seat, quint8 coin) {
    return PacketBuilder(CmdHandScore).Seat(seat).Param(1, 1).Byte(16, coin).Session(0x5A, 0xA5);
  }
  // Builds message `m`, 0 to 3, of one seat's four. The 1 in the third word makes the score
  // positive.
  static QByteArray Items(quint8 seat, int m) {
    PacketBuilder p(CmdResultItems);
    // The fourth message's second item 1: the table plays for coins.
    p.Seat(seat).Params(m, m == 3 ? 1 : 0, 1, 0);
    // Only a seat's last message carries the score and the level title. Seat 4 gets 50, which
    // differs from the coins in its hand score, so the board's text shows which of the two was
    // used.
    if (m == 3) p.Byte(16, seat == 4 ? 50 : 0).Gbk(24, QStringLiteral("雀圣"));
    return p.Session(0x5A, 0xA5);
  }
  bool LobbyMinimised() const {
    for (const auto& f : fake.lobby.frames)
      if (f.msg == 0x112 && f.wparam == 0xF020 && f.lparam == 0) return true;
    return false;
  }
  QTemporaryDir folder;
};
struct HandEndToEnd : HandEndLoopback, ::testing::Test {};

TEST_F(HandEndToEnd, ADrawnHandShowsItsBoardAndReadiesOnceFifteenSecondsLater) {
  ASSERT_TRUE(SeatAtTable());
  // No hand was dealt here, so the state of one in progress is set by hand. `HandsPlayed` of 1
  // also names the archive section read below, juNum:1.
  client.hand.HandInProgress = -1;
  client.hand.HandsPlayed = 1;
  client.input.ButtonLatch[2] = -1;
  QByteArray scores;
  // Four results of zero make the hand a drawn one, and the board then needs no result items.
  for (quint8 seat : {1, 2, 4, 8}) scores += Score(seat, 0);
  ASSERT_TRUE(Serve(scores));
  ScoreBoard& board = ScoreWindow(client);
  EXPECT_TRUE(board.isVisible());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(board.State(i).List(0), QStringLiteral("      黄  庄"));
    EXPECT_EQ(board.State(i + 4).List(0), QStringLiteral("最终分：0金币"));
    EXPECT_EQ(HeroWindow(client).Grade(i).ListCount(), 1);
  }
  EXPECT_EQ(HeroWindow(client).Num->ListCount(), 1);
  EXPECT_EQ(form.Sysmsg(0).List(0), QStringLiteral("请点击【继续】按钮继续游戏！"));
  EXPECT_EQ(form.Sysmsg(1).List(0), QStringLiteral("游戏将在15秒内开始"));
  classIniFile archive;
  archive.INIFileName(folder.path() + "/info.vqx");
  EXPECT_EQ(archive.GetIniKey("juNum:1", "count( 4 )( 0 )"), QStringLiteral("最终分：0金币"));
  // Cleared so that the one frame expected is the answer to the busy query, which is "free" once
  // the hand has ended.
  fake.lobby.frames.clear();
  LobbyWindowProc(client, LobbyMsgBusy, 0, 0);
  ASSERT_EQ(fake.lobby.Messages(), QList<quint32>{LobbyMsgFree});

  // Packets sent up to here are dropped, so `SentOf` counts only what the countdown sends.
  server.ClearPackets();
  const qint64 start = fake.clock.NowMs();
  ASSERT_TRUE(RunUntil([&] { return SentOf(CmdTableState) == 1; }, 17000));
  // The bound is one second below the fifteen, because the clock is read after the countdown has
  // already started.
  EXPECT_GE(fake.clock.NowMs() - start, 14000);
  // The condition is never true, so this plays three more seconds in full; a second ready packet
  // would show in the count that follows.
  RunUntil([] { return false; }, 3000);
  ASSERT_EQ(SentOf(CmdTableState), 1);
  const QByteArray ready = server.Packets().last();
  EXPECT_EQ(ready[3], 16);
  EXPECT_EQ(ready[6], 4);
  EXPECT_EQ(ready[15], 1);
  EXPECT_EQ(quint8(ready[260]), 0x5A);
  EXPECT_EQ(quint8(ready[261]), 0xA5);
}

TEST_F(HandEndToEnd, AWonHandShowsTheBoardAtTheSixteenthAndThenTheHeldDeparture) {
  ASSERT_TRUE(SeatAtTable());
  client.hand.HandInProgress = -1;
  // The first score starts holding departures back, so the packet of command 21 that follows in
  // the same block leaves the name in place. With the local player at seat 4, seat 1 is side 2,
  // hence `Nid(2)`.
  ASSERT_TRUE(Serve(Score(1, 0) + PacketBuilder(21).Byte(11, 1).Payload(16, "alice").Bytes()));
  EXPECT_FALSE(form.Nid(2).Caption().isEmpty()) << "the departure waits for the board";
  // Seat 4's nine coins make the hand a won one: four scores alone no longer show the board, and
  // sixteen result items are awaited.
  ASSERT_TRUE(Serve(Score(2, 0) + Score(4, 9) + Score(8, 0)));
  QByteArray items;
  for (quint8 seat : {1, 2, 4, 8})
    for (int m = 0; m < 4; ++m) items += Items(seat, m);
  // All but the last: no board yet.
  ASSERT_TRUE(Serve(items.left(15 * kPacketSize)));
  EXPECT_TRUE(ScoreWindow(client).State(6).ListCount() == 0);
  EXPECT_FALSE(form.Nid(2).Caption().isEmpty());
  // The sixteenth message completes the count and brings up the board.
  ASSERT_TRUE(Serve(items.mid(15 * kPacketSize)));
  EXPECT_EQ(ScoreWindow(client).State(4 + 0).List(0), QStringLiteral("最终分：50金币"));
  EXPECT_EQ(client.results.WinnerSide, 0);
  EXPECT_EQ(client.hand.HandInProgress, 0);
  // The departure is not checked at once but given up to two seconds of the running loop to take
  // effect.
  ASSERT_TRUE(RunUntil([&] { return form.Nid(2).Caption().isEmpty(); }, 2000));
}

// A dealt hand that the player wins: four hand scores, the other hands revealed, sixteen result
// items; the board is shown and archived, the hands lie face up, and the countdown readies the
// player with the session bytes (3 s in quick mode).
TEST_F(HandEndToEnd, AWonHandAfterADealtHandReadiesWhenTheCountdownEnds) {
  struct Row {
    const char* name;
    bool quick;
    int seconds;
  } rows[] = {{"ordinary", false, 15}, {"quick mode", true, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row gets its own client and server, so the quick-mode row does not inherit the hand or
    // countdown of the first.
    HandEndLoopback t;
    ASSERT_TRUE(t.SeatAtTable());
    t.client.loop.QuickMode = r.quick ? -1 : 0;
    table_sim::HandScript script(t.server, 4, 3);
    script.Start();
    // Equal read and write indexes mean that everything received has been taken from the ring.
    // Without that check the fourteen tiles could be seen while packets still wait.
    ASSERT_TRUE(t.RunUntil([&] {
      const ConnectionState& cs = t.client.connection;
      return script.AwaitingPlayer() && t.client.table.SeatTable[0].ConcealedCount == 14 &&
             cs.ReceiveReadIndex == cs.ReceiveWriteIndex;
    }));
    // The prompt runs out and the client discards for the player; then the hand ends.
    ASSERT_TRUE(t.RunUntil([&] { return t.client.table.SeatTable[0].ConcealedCount == 13; }));
    QByteArray end;
    // The score says 40 but the items say 50, and the board is expected to show 50.
    for (quint8 seat : {1, 2, 4, 8}) end += Score(seat, seat == 4 ? 40 : 0);
    for (quint8 seat : {1, 2, 8}) {
      const std::vector<int16_t>& hand = script.Hand(seat);
      // A hand goes out four tiles at a time, the first of each group in word 3 because the client
      // reads the words from the fourth down. Thirteen tiles take four packets, the last with a
      // single tile in word 3 and the other words left 0.
      for (size_t i = 0; i < hand.size(); i += 4) {
        PacketBuilder reveal(CmdRevealHand);
        reveal.Seat(seat);
        for (size_t k = 0; k < 4 && i + k < hand.size(); ++k) reveal.Param(static_cast<int>(3 - k), hand[i + k]);
        end += reveal.Session(0x5A, 0xA5);
      }
    }
    for (quint8 seat : {1, 2, 4, 8})
      for (int m = 0; m < 4; ++m) end += Items(seat, m);
    ASSERT_TRUE(t.Serve(end));

    EXPECT_TRUE(ScoreWindow(t.client).isVisible());
    EXPECT_EQ(ScoreWindow(t.client).State(4).List(0), QStringLiteral("最终分：50金币"));
    EXPECT_EQ(t.client.results.WinnerSide, 0);
    // Revealed tiles leave the concealed count, so a fully revealed hand ends at 0.
    for (int side = 1; side < 4; ++side) EXPECT_EQ(t.client.table.SeatTable[side].ConcealedCount, 0) << side;
    EXPECT_TRUE(QFile::exists(t.folder.path() + "/info.vqx"));

    t.server.ClearPackets();
    const qint64 start = t.fake.clock.NowMs();
    ASSERT_TRUE(t.RunUntil([&] { return t.SentOf(CmdTableState) == 1; }, 20000));
    // One second of slack on either side: 14 to 16 s for the ordinary countdown, 2 to 4 s in quick
    // mode.
    EXPECT_GE(t.fake.clock.NowMs() - start, (r.seconds - 1) * 1000);
    EXPECT_LE(t.fake.clock.NowMs() - start, (r.seconds + 1) * 1000);
    const QByteArray ready = t.server.Packets().last();
    EXPECT_EQ(ready[3], 16);
    EXPECT_EQ(ready[15], 1);
    EXPECT_EQ(quint8(ready[260]), 0x5A);
    EXPECT_EQ(quint8(ready[261]), 0xA5);
  }
}

TEST_F(HandEndToEnd, TheIdleLimitPressesTheBossKeyAndTheNextPromptCountsFromOne) {
  ASSERT_TRUE(SeatAtTable());
  ASSERT_TRUE(Serve(PacketBuilder(CmdLogin).Param(0, 1).Param(1, 0x1A).Param(3, 1).Payload(16, "http://127.0.0.1/t")));
  // With a limit of 1, the first prompt that runs out unanswered is enough to trigger the boss
  // key.
  ASSERT_EQ(client.hand.IdleTimeoutLimit, 1);
  // The window must not start minimised, or the wait below would succeed before the prompt has run
  // out.
  form.setWindowState(Qt::WindowNoState);
  ASSERT_FALSE(form.isMinimized());
  // Earlier lobby frames are dropped so that `LobbyMinimised` can only find one sent by the
  // timeout.
  fake.lobby.frames.clear();
  ASSERT_TRUE(Serve(PacketBuilder(CmdTurnPrompt).Seat(4).Byte(100, 3)));
  ASSERT_TRUE(RunUntil([&] { return form.isMinimized(); }, 6000));
  EXPECT_TRUE(LobbyMinimised());
  EXPECT_EQ(client.input.BossKeyActive, -1);
  EXPECT_EQ(client.loop.TurnTimeout, 0);
  ASSERT_TRUE(Serve(PacketBuilder(CmdTurnPrompt).Seat(4).Byte(100, 12)));
  // The caption is 1 although the packet carries 12: the new prompt starts its count afresh after
  // the timeout.
  EXPECT_EQ(form.Number->Caption(), "1");
}

TEST_F(HandEndToEnd, TheSimulatorsDrawnHandEndShowsTheDrawnBoard) {
  ASSERT_TRUE(SeatAtTable());
  // Computed before sending: the ring position just after four more packets, wrapped at the ring's
  // size. The read index reaching it means that all four were handled, provided nothing else
  // arrives meanwhile.
  const int32_t target = (client.connection.ReceiveWriteIndex + 4 * kPacketSize) % kRingSize;
  QStringList said;
  table_sim::SendDrawnHandEnd(server, [&](const QString& line) { said.append(line); });
  ASSERT_TRUE(RunUntil([&] { return client.connection.ReceiveReadIndex == target; }));
  EXPECT_TRUE(ScoreWindow(client).isVisible());
  EXPECT_EQ(ScoreWindow(client).State(3).List(0), QStringLiteral("      黄  庄"));
  EXPECT_TRUE(client.loop.ReadyCountdownActive);
  EXPECT_EQ(said.size(), 1);
}

}  // namespace
