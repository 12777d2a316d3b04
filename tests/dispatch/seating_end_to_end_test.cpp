/*
 * Seats four players over a loopback connection and checks the window, the lobby messages and the
 * client's state as the steps go on. The order matters: the login answer comes first, then player
 * records without a seat bit, then the table's packets, then the four seat names that fix who sits
 * where, and last the records with seat bits, which end in the seat-wind draw. The second test
 * serves the simulator's script in one go and looks at the result.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "loopback_table.h"
#include "seating_script.h"

namespace {

struct SeatingEndToEnd : LoopbackTable, ::testing::Test {};

TEST_F(SeatingEndToEnd, LoginToAFullTable) {
  ASSERT_TRUE(Connect());
  EXPECT_EQ(fake.lobby.Messages().last(), LobbyMsgEntered) << "at the connect";
  fake.lobby.frames.clear();

  ASSERT_TRUE(Serve(LoginAnswer()));
  EXPECT_EQ(LobbyFrames(), QList<quint32>{LobbyMsgEntered}) << "at the answer";
  EXPECT_EQ(client.loop.TurnTimeout, 10);
  EXPECT_EQ(client.hand.IdleTimeoutLimit, 3);
  ASSERT_EQ(fake.web.visits.size(), 1);
  EXPECT_EQ(fake.web.visits[0].address, QUrl("http://127.0.0.1/t"));

  // Seat 15 marks the player's own record and seat 0 another player's, so these three records
  // bring two opponents and the window stays down.
  ASSERT_TRUE(Serve(InfoOf(2, 15) + InfoOf(0, 0) + InfoOf(1, 0)));
  EXPECT_TRUE(form.isMinimized());
  ASSERT_TRUE(Serve(InfoOf(3, 0)));
  EXPECT_FALSE(form.isMinimized()) << "the third player brings the table up";
  EXPECT_EQ(LobbyFrames(), (QList<quint32>{LobbyMsgEntered, SC_MINIMIZE_CMD}));
  EXPECT_EQ(Line(0), "游戏将在15秒内开始");

  ASSERT_TRUE(Serve(TableEnteredPacket()));
  EXPECT_EQ(form.Zhuang->Caption(), "东");
  EXPECT_EQ(client.connection.TableId, 0x12345678);
  EXPECT_EQ(LobbyFrames().size(), 2) << "already up: the lobby is not minimised again";
  ASSERT_TRUE(Serve(TableInfoPacket()));
  EXPECT_EQ(form.lbwealth->Caption(), "5");
  EXPECT_EQ(form.lbwealth->FontSize(), 16);
  EXPECT_TRUE(form.lbwealth->Visible());

  // Counted before the clock moves, so that keep-alives already sent do not pass for new ones.
  const int keepAlives = SentOf(24);
  fake.clock.Run(10100);
  ASSERT_TRUE(RunUntil([&] { return SentOf(24) >= keepAlives + 2; })) << "keep-alives after the answer";
  QByteArray names;
  for (int i = 0; i < 4; ++i) names += SeatName(static_cast<quint8>(1 << i), kPlayers[i].account);
  ASSERT_TRUE(Serve(names));
  const int afterNames = SentOf(24);
  fake.clock.Run(11000);
  ASSERT_TRUE(RunUntil([&] { return server.PartialBytes() == 0; }));
  // The condition never holds, so this waits out its limit and gives a stray keep-alive time to
  // arrive before the count is compared.
  testing_support::WaitUntil([] { return false; }, 50);
  EXPECT_EQ(SentOf(24), afterNames) << "none after the first seat name";

  std::array<uint8_t, 4> bits{};
  for (int s = 0; s < 4; ++s) bits[s] = client.table.SeatTable[s].SeatBit;
  // The local player has server seat 2, which is bit 4, and the sides run down through the server
  // seats: 2, 1, 0, then round to 3.
  EXPECT_EQ(bits, (std::array<uint8_t, 4>{4, 2, 1, 8}));

  const qint64 slept = fake.clock.SleptMs();
  ASSERT_TRUE(Serve(InfoOf(2, 4) + InfoOf(1, 2) + InfoOf(0, 1)));
  EXPECT_FALSE(form.ZhiNan->Visible()) << "not before the fourth record";
  ASSERT_TRUE(Serve(InfoOf(3, 8)));
  EXPECT_EQ(fake.clock.SleptMs() - slept, 1000) << "the seat-wind draw's two pauses";
  EXPECT_TRUE(form.ZhiNan->Visible());
  EXPECT_EQ(form.ZhiNan->PictureId(), client.display.CompassPictures[2]);

  // Side by side: server seats 2, 1, 0, 3.
  const int bySide[4] = {2, 1, 0, 3};
  // An m code gives 190 plus its number and a w code 400 plus its number: m5 is 195, w10 is 410.
  const int faceIds[4] = {191, 195, 410, 402};  // m1, m5, w10, w2
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    const Player& p = kPlayers[bySide[side]];
    EXPECT_EQ(client.table.SeatTable[side].AccountName, p.account);
    EXPECT_EQ(form.Nid(side).Caption(), QString("[VIP] ") + p.nickname);
    EXPECT_EQ(form.Cash(side).Caption(), QString::number(p.coins) + "金币");
    EXPECT_EQ(form.Level(side).Caption(), p.level);
    EXPECT_EQ(form.Tou(side).PictureId(), faceIds[side]);
    const PlayerInfo& info = client.seating.SeatInfo[side];
    EXPECT_EQ(info.VoiceSet, "27");
    EXPECT_EQ(info.VoiceVariant, p.sex == 0 ? 2 : 3);
    EXPECT_EQ(client.seating.SavedVoiceNumbers[side], info.VoiceNumber);
  }
  EXPECT_EQ(client.seating.SeatingPending, 0);
  EXPECT_EQ(client.seating.SeatMessageCount, 5);
  EXPECT_FALSE(fake.exit.ended);
}

// The table simulator's answer to a login seats the player among three named opponents, each with
// a bracket text and level of its own, two of each sex; the login answer sets no idle limit.
TEST_F(SeatingEndToEnd, TheSimulatorsScriptSeatsFourNamedPlayers) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Serve(table_sim::SeatingPackets("player1")));
  std::array<uint8_t, 4> bits{};
  for (int side = 0; side < 4; ++side) {
    bits[side] = client.table.SeatTable[side].SeatBit;
    EXPECT_FALSE(form.Nid(side).Caption().isEmpty()) << side;
  }
  EXPECT_EQ(bits, (std::array<uint8_t, 4>{4, 2, 1, 8}));
  EXPECT_EQ(form.Nid(0).Caption(), "[新人] player1");
  EXPECT_EQ(form.Nid(3).Caption(), "[贵宾] 北海客");
  // A set drops duplicates, so a size of 4 means four different texts.
  QSet<QString> brackets, levels;
  for (int side = 0; side < 4; ++side) {
    brackets.insert(client.seating.SeatInfo[side].BracketText);
    levels.insert(form.Level(side).Caption());
  }
  EXPECT_EQ(brackets.size(), 4);
  EXPECT_EQ(levels.size(), 4);
  // With 0 and 1 as the sexes, a sum of 2 means two of each.
  EXPECT_EQ(client.seating.SeatInfo[0].Sex + client.seating.SeatInfo[1].Sex + client.seating.SeatInfo[2].Sex +
                client.seating.SeatInfo[3].Sex, 2);
  EXPECT_NE(client.seating.SeatInfo[0].Sex, client.seating.SeatInfo[1].Sex);
  EXPECT_EQ(client.hand.IdleTimeoutLimit, 0);
  EXPECT_TRUE(form.ZhiNan->Visible());
  EXPECT_FALSE(fake.exit.ended);
}

}  // namespace
