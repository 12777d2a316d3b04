/*
 * Sends departure and refusal packets through a loopback table, from its server to its client, and
 * checks what the player and the lobby get to see. A test first seats or connects the client, then
 * serves one packet and looks at labels, windows, lobby frames, the socket and the recorded exit.
 */
#include <gtest/gtest.h>

#include "loopback_table.h"

namespace {

struct DeparturesEndToEnd : LoopbackTable, ::testing::Test {};

TEST_F(DeparturesEndToEnd, APlayerLeavesBetweenHands) {
  ASSERT_TRUE(SeatAtTable());
  // -1 stands for an awaited table state, without which the departure would start no ready
  // countdown.
  client.seating.TableStateExpected = -1;
  ASSERT_TRUE(Serve(PacketBuilder(21).Byte(11, 1).Payload(16, "alice")));
  EXPECT_TRUE(form.Nid(2).Caption().isEmpty());
  EXPECT_TRUE(Line(0).endsWith("9:5:7"));
  EXPECT_EQ(Line(0), "爱丽丝退出了游戏 9:5:7");
  EXPECT_EQ(Line(1), "");
  EXPECT_TRUE(client.loop.ReadyCountdownActive);
  EXPECT_EQ(form.Number->Caption(), "9") << "10 from byte 11, and the loop's first second at once";
  fake.clock.Run(1000);
  EXPECT_EQ(form.Number->Caption(), "8");
  for (const SeatRecord& s : client.table.SeatTable) EXPECT_EQ(s.SeatBit, 0);
}

TEST_F(DeparturesEndToEnd, ServerTextShowsItsNoticeAndLeaves) {
  ASSERT_TRUE(SeatAtTable());
  // Drops the packets of the seating, so that the wait below is for the client's answer.
  server.ClearPackets();
  ASSERT_TRUE(Serve(PacketBuilder(22).Payload(16, QByteArray("\xc4\xe3\x41\0", 4))));
  ASSERT_TRUE(client.windows.frmOtherExit);
  EXPECT_EQ(client.windows.frmOtherExit->Label1->Caption(), "你A");
  ASSERT_TRUE(server.WaitForPackets(1));
  // The answer is 272 bytes long, and all but bytes 3 and 6 must be zero.
  QByteArray leave(272, '\0');
  leave[3] = 16;
  leave[6] = 4;
  EXPECT_EQ(server.Packets().last(), leave);
}

TEST_F(DeparturesEndToEnd, PlayersLeftLeavesOrEnds) {
  ASSERT_TRUE(SeatAtTable());
  // 15 - (4 + 8) is 3, so the bits 1 and 2 are set. The client closes its socket and shows a
  // notice, but keeps running.
  ASSERT_TRUE(Serve(PacketBuilder(16).Seat(15 - (4 + 8)).Param(3, 1)));
  EXPECT_FALSE(fake.exit.ended);
  EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed);
  ASSERT_TRUE(client.windows.frmOtherExit);
  EXPECT_EQ(client.windows.frmOtherExit->Label1->Caption(), "玩家玩家一,大卫,退出了游戏！游戏结束！");
}

TEST_F(DeparturesEndToEnd, PlayersLeftWithTheLocalSeatHighestEnds) {
  ASSERT_TRUE(SeatAtTable());
  fake.lobby.frames.clear();
  // 15 - (4 + 1) is 10, the bits 2 and 8. This time the client ends, and the lobby is restored.
  ASSERT_TRUE(Serve(PacketBuilder(16).Seat(15 - (4 + 1)).Param(3, 1)));
  EXPECT_TRUE(fake.exit.ended);
  EXPECT_EQ(LobbyFrames(), QList<quint32>{SC_RESTORE_CMD});
  EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed);
}

TEST_F(DeparturesEndToEnd, RefusedLoginsEnd) {
  for (int result : {2, 3}) {
    SCOPED_TRACE(result);
    // A table for each result, so that the exit recorded for 2 can't satisfy the check for 3.
    LoopbackTable t;
    ASSERT_TRUE(t.Connect());
    t.fake.lobby.frames.clear();
    ASSERT_TRUE(t.Serve(PacketBuilder(18).Param(3, result)));
    EXPECT_EQ(t.LobbyFrames(), (QList<quint32>{LobbyMsgConnect, SC_RESTORE_CMD}));
    EXPECT_EQ(t.fake.lobby.frames.last().lparam, 0u);
    EXPECT_TRUE(t.fake.exit.ended);
  }
}

TEST_F(DeparturesEndToEnd, ARefusedReconnectEnds) {
  ASSERT_TRUE(Connect());
  fake.lobby.frames.clear();
  ASSERT_TRUE(Serve(PacketBuilder(29).Param(3, 2)));
  EXPECT_EQ(fake.boxes.texts, QStringList{"重连服务器失败，退出后请重新入座！"});
  EXPECT_EQ(LobbyFrames(), QList<quint32>{SC_RESTORE_CMD});
  EXPECT_TRUE(fake.exit.ended);
}

}  // namespace
