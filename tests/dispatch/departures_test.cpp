/*
 * Delivers single packets to a prepared table and checks how the client handles departures, server
 * text and ready marks. DeparturesTable seats four named players and fixes the clock; a test
 * changes the few flags that matter, calls Deliver and compares the state, the controls and the
 * recorded plugin and lobby calls. Tests with several rows build a new table for each, since a
 * departure empties a side and changes flags that the next row would otherwise inherit.
 */
#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "lobby/lobby_window.h"

namespace {

using testing_support::PacketBuilder;

// Packet 21 carries the account name from byte 16. Byte 8 tells how much higher than the real
// value the name's first byte was sent, and byte 11 picks the length of the countdown.
PacketBuilder Left(const QByteArray& account, quint8 countdownByte = 0, quint8 shifted = 0) {
  return PacketBuilder(21).Byte(8, shifted).Byte(11, countdownByte).Payload(16, account);
}

// Kept apart from the gtest fixture so that a test can create one as a plain local variable.
struct DeparturesTable : DispatchTable {
  DeparturesTable() {
    Seat(4, {"me", "left", "top", "right"});
    const char* nicks[4] = {"我", "左", "上", "右"};
    for (int s = 0; s < 4; ++s) {
      client.seating.SeatInfo[s].Nickname = nicks[s];
      // The name labels must not be empty: an empty caption is how the tests recognise a side
      // whose player has left, and ready marks depend on it too.
      form.Nid(s).SetCaption(QString("[] ") + nicks[s]);
    }
    client.seating.OthersSeated = 3;
    // Hours, minutes and seconds appear in the notice without leading zeros, as 9:5:7.
    fake.clock.SetTimeOfDay(QTime(9, 5, 7));
  }
};
struct Departures : DeparturesTable, ::testing::Test {};

TEST_F(Departures, APlayerLeavingBetweenHandsRestartsTheReadyCountdown) {
  client.seating.TableStateExpected = -1;
  // Set beforehand, so that the 0 below shows that the departure released it.
  client.input.ButtonLatch[2] = -1;
  // Any value but 0 keeps the wealth label in use; 0 hides it, as a later test shows.
  client.outcome.WealthValue = 5;
  // The 8 belongs to the top seat, which leaves. It has to drop out of the minimum, which leaves
  // 40; if it stayed, the label would show 1.
  client.outcome.WealthPerSeat = {0, 40, 8, 600};
  form.Sysmsg(1).AddItem("older");
  Deliver(Left("top", 1));
  EXPECT_TRUE(form.Nid(2).Caption().isEmpty());
  EXPECT_TRUE(client.table.SeatTable[2].AccountName.isEmpty());
  EXPECT_EQ(Line(0), "上退出了游戏 9:5:7");
  EXPECT_EQ(Line(1), "");
  EXPECT_EQ(client.seating.OthersSeated, 2);
  for (const SeatRecord& s : client.table.SeatTable) EXPECT_EQ(s.SeatBit, 0);
  EXPECT_TRUE(client.loop.ReadyCountdownActive);
  EXPECT_EQ(client.loop.Countdown, 10);
  EXPECT_EQ(form.Number->Caption(), "10");
  EXPECT_TRUE(form.Number->Visible());
  EXPECT_TRUE(form.Time_Img->Visible());
  EXPECT_EQ(client.input.ButtonLatch[2], 0);
  EXPECT_EQ(client.seating.TableStateExpected, -1);
  EXPECT_TRUE(client.loop.TimerKeepAlive.Enabled());
  EXPECT_EQ(form.lbwealth->Caption(), "40") << "the smallest positive left";
  // The right player leaves and takes the 600 along. The remaining 5 is below 10 and is shown as
  // 1.
  client.outcome.WealthPerSeat = {0, 5, 0, 600};
  Deliver(Left("right"));
  EXPECT_EQ(form.lbwealth->Caption(), "1") << "a figure below 10 shows 1";
  EXPECT_EQ(form.lbwealth->FontSize(), 16);
  // 10 is the smallest figure shown as it is.
  client.outcome.WealthPerSeat = {0, 0, 0, 10};
  Deliver(Left("left"));
  EXPECT_EQ(form.lbwealth->Caption(), "10");
}

// The restarted ready countdown keeps the steps' colour for its first figure, on the clock beside
// the wealth badge and in front.
TEST(DeparturesCountdown, TheFirstFigureIsColouredByItsValue) {
  struct Row {
    const char* name;
    quint8 byte11;
    bool boss;
    const char* figure;
    QColor colour;
  };
  // The boss key shortens the countdown to 1 although byte 11 asks for 10, and a figure that low
  // is red from the start.
  const Row rows[] = {
      {"byte 11 = 1", 1, false, "10", QColor(0, 255, 0)},
      {"byte 11 = 0", 0, false, "15", QColor(0, 255, 0)},
      {"boss key", 1, true, "1", QColor(255, 0, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DeparturesTable t;
    t.client.seating.TableStateExpected = -1;
    t.client.input.BossKeyActive = r.boss ? -1 : 0;
    // Both start at the back, so finding them on top afterwards is the work of the departure.
    t.form.Number->ZOrder(forms::SendToBack);
    t.form.Time_Img->ZOrder(forms::SendToBack);
    t.Deliver(Left("top", r.byte11));
    EXPECT_EQ(t.form.Number->Caption(), r.figure);
    EXPECT_EQ(t.form.Number->ForeColor(), r.colour);
    EXPECT_EQ(t.form.Time_Img->Left(), t.form.Imgwealth->Left());
    EXPECT_EQ(t.form.Number->Left(), t.form.Time_Img->Left() + 48);
    std::vector<forms::Control*> drawn;  // the pictures and labels, bottom to top
    for (forms::Control* c : t.form.Pic1->StackingOrder())
      if (c->layer() == forms::Layer::Graphic) drawn.push_back(c);
    // The indexes below subtract up to 2 from an unsigned size, which would wrap on a shorter
    // list.
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[drawn.size() - 1], t.form.Number);
    EXPECT_EQ(drawn[drawn.size() - 2], t.form.Time_Img);
  }
}

TEST_F(Departures, WithoutAWealthFactorTheLabelGoesWithTheDeparture) {
  client.outcome.WealthValue = 0;
  // Both are shown first, so that the checks can't pass on controls that were hidden anyway.
  form.lbwealth->SetVisible(true);
  form.Imgwealth->SetVisible(true);
  Deliver(Left("top"));
  EXPECT_FALSE(form.lbwealth->Visible());
  EXPECT_FALSE(form.Imgwealth->Visible());
}

TEST_F(Departures, CountdownLengths) {
  struct Row {
    const char* name;
    quint8 byte11;
    // Goes into BossKeyActive as it is: -1 for active, 0 for not.
    int16_t boss;
    int16_t countdown;
  };
  for (Row row : {Row{"byte 11 = 0", 0, 0, 15}, Row{"byte 11 = 1", 1, 0, 10}, Row{"the boss key", 1, -1, 1}}) {
    SCOPED_TRACE(row.name);
    DeparturesTable t;
    t.client.seating.TableStateExpected = -1;
    t.client.input.BossKeyActive = row.boss;
    t.Deliver(Left("left", row.byte11));
    EXPECT_EQ(t.client.loop.Countdown, row.countdown);
  }
}

TEST_F(Departures, Names) {
  struct Row {
    const char* name;
    PacketBuilder packet;
    int emptied;  // the side emptied, 0 for none
  };
  // In the first row 'm' less the 1 in byte 8 is 'l', which makes "left". In the second the name
  // fills bytes 16 to 31 without a 0 byte, and the 'z' at 32 must not be read as part of it.
  const std::vector<Row> rows = {
      {"a first byte sent one higher", Left("meft", 0, 1), 1},
      {"16 bytes and no 0 byte", Left("rightrightright!").Byte(32, 'z'), 3},
      {"case matters", Left("Left"), 0},
      {"a shifted empty name matches nobody", Left("", 0, 1), 0},
      {"an empty name matches no empty side", Left(""), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeparturesTable t;
    // Gives the top side an empty account while its label stays. A packet with an empty name would
    // clear that label if it were matched against this side.
    t.client.table.SeatTable[2].AccountName.clear();
    t.client.table.SeatTable[3].AccountName = "rightrightright!";
    t.client.seating.TableStateExpected = 0;
    t.Deliver(row.packet);
    for (int side = 1; side <= 3; ++side) EXPECT_EQ(t.form.Nid(side).Caption().isEmpty(), side == row.emptied) << side;
    EXPECT_FALSE(t.client.loop.ReadyCountdownActive) << "no countdown while no table state is awaited";
    // The packet itself sets the flag, even when its name matches nobody.
    EXPECT_EQ(t.client.seating.TableStateExpected, -1);
    EXPECT_FALSE(t.fake.exit.ended);
  }
}

// When the name is the local player's, the client ends instead of emptying a side: the plugin is
// told to exit, the lobby is restored and the socket closed.
TEST_F(Departures, TheLocalPlayerLeavingEndsAfterCleaningUp) {
  RunPlugin();
  Deliver(Left("me"));
  EXPECT_TRUE(fake.exit.ended);
  EXPECT_EQ(pluginCalls, QStringList{"Exit 0"});
  EXPECT_EQ(LobbyFrames(), QList<quint32>{SC_RESTORE_CMD});
  EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed);
}

TEST_F(Departures, ThePluginResetsItsSeatsOncePerHand) {
  RunPlugin();
  client.hand.HandStarted = 1;
  // The pending flag is used up by the first departure: it brings the rec_state calls and Ainit,
  // while the second departure sends ClearUser alone.
  client.seating.PluginSeatResetPending = -1;
  form.Tou(2).SetVisible(false);
  Deliver(Left("left"));
  EXPECT_EQ(pluginCalls, (QStringList{"ClearUser 1", "rec_state 2 0 1", "rec_state 2 0 2", "rec_state 2 0 3",
                                      "Ainit newvqxp.xml"}));
  EXPECT_TRUE(form.Tou(2).Visible());
  pluginCalls.clear();
  // Seats the others again with the left side empty, so that "top" still has a match.
  Seat(4, {"me", "", "top", "right"});
  Deliver(Left("top"));
  EXPECT_EQ(pluginCalls, QStringList{"ClearUser 2"});
}

TEST_F(Departures, WatchModeEndsAfterTheSideIsEmptied) {
  // While watching, the departure of a side player ends the client too, after a message box.
  client.connection.WatchMode = -1;
  Deliver(Left("right"));
  EXPECT_TRUE(form.Nid(3).Caption().isEmpty());
  EXPECT_EQ(fake.boxes.texts, QStringList{"有用户退出，旁观结束！"});
  EXPECT_TRUE(fake.exit.ended);
}

TEST_F(Departures, ServerTextEndsTheGameAtTheTable) {
  struct Row {
    const char* name;
    QByteArray bytes;
    QString text;
  };
  // The payload starts at byte 16, so 200 bytes reach up to 215. The last one is a GBK lead byte,
  // which needs byte 216 to make a character: 199 letters and "你".
  QByteArray full(200, 'x');
  full[199] = '\xc4';
  const std::vector<Row> rows = {
      {"a double-byte character and A", QByteArray("\xc4\xe3\x41\0", 4), "你A"},
      {"no 0 byte: a lead byte at 215 takes byte 216", full, QString(199, 'x') + "你"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeparturesTable t;
    // Switched on so that finding it off later means something.
    t.client.loop.TimerBong.SetEnabled(true);
    // The pause is counted by the fake clock, and the test compares the difference only.
    const qint64 slept = t.fake.clock.SleptMs();
    // Byte 216 is set for both rows, but the first text ends at its 0 byte long before that.
    t.Deliver(PacketBuilder(22).Payload(16, row.bytes).Byte(216, 0xE3));
    EXPECT_EQ(t.fake.clock.SleptMs() - slept, 2000) << "the window freezes two seconds";
    ASSERT_TRUE(t.client.windows.frmOtherExit);
    EXPECT_EQ(t.client.windows.frmOtherExit->Label1->Caption(), row.text);
    EXPECT_EQ(t.client.hand.GameOver, -1);
    EXPECT_FALSE(t.client.loop.TimerBong.Enabled());
    for (int side = 0; side < 4; ++side) EXPECT_EQ(t.form.Tou(side).Picture()->isNull(), true);
  }
}

// Preparing the table takes a started hand and the marks of all three other sides. The packet adds
// a mark for parameter 1 alone, yet the marks are checked after other values too: with 0 and all
// three already shown, the table is still prepared.
TEST_F(Departures, ReadyMarks) {
  struct Row {
    const char* name;
    int param3;
    int16_t handStarted;
    bool othersReady, leftShown;
    bool markOnLeft, prepared;
  };
  const std::vector<Row> rows = {
      {"ready before the first hand: mark, no preparing", 1, 0, true, false, true, false},
      {"ready after a hand with the others ready prepares", 1, 1, true, false, true, true},
      {"not ready shows no mark", 0, 1, true, false, false, false},
      {"only 1 is ready: 2 shows no mark", 2, 1, true, false, false, false},
      {"not ready still prepares when the three marks are shown", 0, 1, true, true, true, true},
      {"not all ready", 1, 1, false, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeparturesTable t;
    t.client.hand.HandStarted = row.handStarted;
    t.form.OK(2).SetVisible(row.othersReady);
    t.form.OK(3).SetVisible(row.othersReady);
    t.form.OK(1).SetVisible(row.leftShown);
    t.Deliver(PacketBuilder(23).Param(3, row.param3).Payload(16, "left"));
    EXPECT_EQ(t.form.OK(1).Visible(), row.markOnLeft);
    EXPECT_EQ(t.client.loop.TablePrepared == -1, row.prepared);
    // The latch goes with preparing; rows without it leave the latch unchecked.
    if (row.prepared) {
      EXPECT_EQ(t.client.input.ButtonLatch[2], -1);
    }
  }
  DeparturesTable t;
  // The account "right" is still seated here, so the empty label alone must keep the mark away.
  t.form.Nid(3).SetCaption("");
  t.Deliver(PacketBuilder(23).Param(3, 1).Payload(16, "right"));
  EXPECT_FALSE(t.form.OK(3).Visible()) << "no mark at a side whose name label is empty";
  // An unknown account marks no side, the local one included.
  t.Deliver(PacketBuilder(23).Param(3, 1).Payload(16, "nobody"));
  for (int s = 0; s < 4; ++s) EXPECT_FALSE(t.form.OK(s).Visible());
}

}  // namespace
