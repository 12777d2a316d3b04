/*
 * Drives the seating code one message at a time, through Deliver or by calling AssignSeats,
 * PortraitIndex and PickVoices directly. Before the seats are known, player records take the sides
 * in order of arrival. Four seat-name messages then assign the seat bits and set SeatingPending,
 * and the next four player records form a series that ends with the voices and the compass.
 * SeatMessageCount counts both runs, so its value has to be read together with SeatingPending.
 * Tests with a table of rows build a fresh SeatingTable for each row, so no state carries over.
 */
#include <gtest/gtest.h>

#include "core/seat_info_record.h"
#include "dispatch/player_info.h"
#include "dispatch/seat_names.h"
#include "dispatch_fixture.h"
#include "lobby/lobby_window.h"
#include "warning_capture.h"

namespace {

using testing_support::PacketBuilder;

// Kept apart from ::testing::Test, which is abstract, so that a test can create further tables of
// its own as local variables.
struct SeatingTable : DispatchTable {
  // The list is indexed by server seat, not by side of the table, and must hold at least four
  // names.
  void Names(const QStringList& byServerSeat) {
    for (int i = 0; i < 4; ++i) client.connection.ServerSeatNames[i] = byServerSeat[i];
  }
  // The seat bits in side order, with the local player first; a side that has no seat yet shows as
  // 0.
  std::array<uint8_t, 4> Bits() const {
    std::array<uint8_t, 4> b{};
    for (int s = 0; s < 4; ++s) b[s] = client.table.SeatTable[s].SeatBit;
    return b;
  }
  QString Face(int side) { return QString::number(form.Tou(side).PictureId()); }
};
// Joins the table to the test framework; the inherited table serves the tests that need just one.
struct Seating : SeatingTable, ::testing::Test {};

TEST_F(Seating, AssignSeatsFromTheServerSeatNames) {
  struct Row {
    const char* name;
    QStringList names;
    std::array<uint8_t, 4> bits;
    QStringList accounts;
  };
  // Side s takes server seat (local - s) modulo 4, and server seat n has bit 1 << n. With the
  // local player at seat 0 the sides get seats 0, 3, 2, 1 and so bits 1, 8, 4, 2. When no name
  // matches, no bit is set, and side 0 keeps the account name it had before.
  const std::vector<Row> rows = {
      {"local at server seat 2", {"a", "b", "me", "d"}, {4, 2, 1, 8}, {"me", "b", "a", "d"}},
      {"local at server seat 0", {"me", "b", "c", "d"}, {1, 8, 4, 2}, {"me", "d", "c", "b"}},
      {"two seats with the local name: the higher wins", {"a", "me", "c", "me"}, {8, 4, 2, 1}, {"me", "c", "me", "a"}},
      {"the name is compared exactly", {"Me", "me ", "c", "d"}, {0, 0, 0, 0}, {"me", "", "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SeatingTable t;
    t.Names(row.names);
    AssignSeats(t.client);
    EXPECT_EQ(t.Bits(), row.bits);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(t.client.table.SeatTable[s].AccountName, row.accounts[s]) << s;
  }
}

TEST_F(Seating, TheFourthSeatNameSeatsThePlayers) {
  RunPlugin();
  client.loop.TimerKeepAlive.SetEnabled(true);
  // In these flags -1 means on and 0 off; both start on so that the reset by the seat names can be
  // seen.
  client.hand.RoundPenaltyOff = client.seating.SeatChangeOnReady = -1;
  form.OK(2).SetVisible(true);
  Names({"a", "b", "me", "d"});
  for (int i = 0; i < 3; ++i) {
    // Shown again before each message, since otherwise the first one alone could satisfy the check
    // in all three rounds.
    form.OK(1).SetVisible(true);
    Deliver(PacketBuilder(3).Seat(static_cast<quint8>(1 << i)));
    EXPECT_FALSE(form.OK(1).Visible()) << "hidden at every message";
  }
  EXPECT_EQ(client.seating.SeatMessageCount, 3);
  EXPECT_EQ(Bits(), (std::array<uint8_t, 4>{})) << "three messages assign nothing";
  EXPECT_FALSE(client.loop.TimerKeepAlive.Enabled());
  EXPECT_EQ(client.seating.SeatingPending, -1);
  EXPECT_EQ(client.hand.TableActive, -1);
  EXPECT_EQ(client.hand.RoundPenaltyOff, 0);
  EXPECT_EQ(client.seating.SeatChangeOnReady, 0);
  // The fourth name assigns the seats and puts the count back to 0, from where the series of
  // player records starts counting.
  Deliver(PacketBuilder(3).Seat(8));
  EXPECT_EQ(client.seating.SeatMessageCount, 0);
  EXPECT_EQ(Bits(), (std::array<uint8_t, 4>{4, 2, 1, 8}));
  EXPECT_EQ(client.input.ButtonLatch[2], -1);
  EXPECT_EQ(form.AnNiu(2).PictureId(), client.display.ButtonPictures[6]);
  // Sides 1 to 3 are cleared in the plug-in; the local side 0 is not among them.
  EXPECT_EQ(pluginCalls, (QStringList{"ClearUser 1", "ClearUser 2", "ClearUser 3"}));
}

TEST_F(Seating, ThirdArrivalDuringAHandLeavesTheTableAsItIs) {
  client.hand.HandStarted = -1;
  form.setWindowState(Qt::WindowMinimized);
  // The arrivals are still counted to 3; the running hand holds back just the restoring of the
  // window and the message to the lobby.
  for (int i = 1; i <= 3; ++i) Deliver(UserInfo{.seat = 0, .nickname = QString("p%1").arg(i)}.Bytes());
  EXPECT_EQ(client.seating.OthersSeated, 3);
  EXPECT_TRUE(form.isMinimized()) << "the table is not brought up";
  EXPECT_TRUE(LobbyFrames().isEmpty());
}

TEST_F(Seating, WatchModeKeepsTheKeepAliveThroughTheSeries) {
  client.connection.WatchMode = -1;
  client.loop.TimerKeepAlive.SetEnabled(true);
  // In play the first seat name stops the keep-alive timer; a watching client must leave it
  // running.
  Deliver(PacketBuilder(3).Seat(1));
  EXPECT_TRUE(client.loop.TimerKeepAlive.Enabled());
}

TEST(PortraitIndex, CodesOfTheRuleAndOutsideIt) {
  struct Row {
    const char* code;
    int index;
  };
  // A w code starts at 10 and any other letter here at 0; a number from 1 to 10 adds itself less
  // one, so w10 gives 10 + 9 = 19. A number outside that range, a stray character or a missing
  // number falls back to the first portrait of the group: m12 gives 0 and w12 gives 10. The Arabic
  // digit three is not taken as a digit, or its row would give 2.
  const std::vector<Row> rows = {{"m1", 0},  {"m10", 9}, {"m12", 0},  {"w1", 10},  {"w10", 19}, {"w12", 10}, {"m9", 8},
                                 {"m0", 0},  {"m00", 0}, {"w0", 10},  {"mx", 0},   {"w1x", 10},  {"m", 0},    {"m100", 0},
                                 {"", 0},    {"x5", 4},  {"w-1", 10}, {"m٣", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // The codes are read as UTF-8 because one row holds a character outside ASCII.
    EXPECT_EQ(PortraitIndex(QString::fromUtf8(row.code)), row.index);
  }
}

TEST_F(Seating, PlayersBeforeTheSeatsTakeTheirSidesInOrder) {
  client.connection.ItemPluginAllowed = 1;
  form.setWindowState(Qt::WindowMinimized);
  UserInfo own{.seat = 15, .nickname = "我", .face = "w3", .coins = 1234567, .account = "me", .level = "新手", .bracket = "VIP"};
  // Latched by hand first, so that the 0 after the record is known to come from the message.
  client.input.ButtonLatch[2] = -1;
  Deliver(own.Bytes());
  EXPECT_EQ(client.input.ButtonLatch[2], 0) << "the start button reacts again";
  EXPECT_EQ(form.Nid(0).Caption(), "[VIP] 我");
  EXPECT_EQ(form.Cash(0).Caption(), "1234567金币");
  EXPECT_EQ(form.Level(0).Caption(), "新手");
  EXPECT_EQ(Face(0), "403");
  // The portrait index is kept as text: w3 gives 10 + 2 = 12, while the picture shown for it has
  // id 403.
  EXPECT_EQ(client.seating.SeatDisplay[1][0], "12");
  EXPECT_EQ(client.seating.SeatDisplay[0][0], "我");
  for (int i = 1; i <= 3; ++i) {
    // Seat 0 names no seat, so the arrival order alone decides the side: the first goes to side 1,
    // the third to side 3.
    Deliver(UserInfo{.seat = 0, .nickname = QString("p%1").arg(i), .account = QString("a%1").arg(i)}.Bytes());
    EXPECT_EQ(client.seating.OthersSeated, i);
    EXPECT_EQ(client.table.SeatTable[i].AccountName, QString("a%1").arg(i));
    EXPECT_EQ(form.Nid(i).Caption(), QString("[] p%1").arg(i)) << "empty brackets still show";
    EXPECT_EQ(form.Cash(i).Caption(), "0金币");
  }
  EXPECT_EQ(client.loop.TablePrepared, -1);
  EXPECT_EQ(Line(0), "游戏将在15秒内开始");
  EXPECT_FALSE(form.isMinimized()) << "the third arrival brings the table up";
  EXPECT_EQ(LobbyFrames(), QList<quint32>{SC_MINIMIZE_CMD});

  testing_support::WarningCapture warnings;
  // A further record finds sides 1 to 3 taken; it must neither raise the count nor fall through to
  // side 0, and it leaves a warning.
  Deliver(UserInfo{.seat = 0, .nickname = "fifth"}.Bytes());
  EXPECT_EQ(client.seating.OthersSeated, 3);
  EXPECT_EQ(form.Nid(0).Caption(), "[VIP] 我") << "no side left: the local side is not overwritten";
  EXPECT_TRUE(warnings.Contains("all taken"));
}

TEST_F(Seating, AnArrivalAfterADepartureTakesTheEmptySide) {
  for (int side = 1; side <= 3; ++side) form.Nid(side).SetCaption("x");
  // An empty name caption is what marks a side as free: with sides 1 and 3 named, the newcomer
  // goes to side 2.
  form.Nid(2).SetCaption("");
  client.seating.OthersSeated = 2;
  Deliver(UserInfo{.seat = 0, .nickname = "new"}.Bytes());
  EXPECT_EQ(form.Nid(2).Caption(), "[] new");
  // A count of 0 overrides the captions, so a name left over on side 1 does not push the newcomer
  // further on.
  client.seating.OthersSeated = 0;
  Deliver(UserInfo{.seat = 0, .nickname = "again"}.Bytes());
  EXPECT_EQ(form.Nid(1).Caption(), "[] again") << "with none seated side 1, even when it shows a name";
  form.Nid(3).SetCaption("");
  // The count already stands at its limit although side 3 is free; the player is still seated
  // there and the count does not become 4.
  client.seating.OthersSeated = 3;
  Deliver(UserInfo{.seat = 0, .nickname = "late"}.Bytes());
  EXPECT_EQ(form.Nid(3).Caption(), "[] late");
  EXPECT_EQ(client.seating.OthersSeated, 3) << "at most three others";
}

TEST_F(Seating, SeatsThatNameNoSideAreIgnored) {
  struct Row {
    const char* name;
    uint8_t local;
    uint8_t seat;
  };
  // A seat must be a single bit: 3 is 1 + 2 and 12 is 4 + 8, so neither names one side. A proper
  // bit is no use either while the local bit is 0, because sides are worked out relative to it.
  const std::vector<Row> rows = {
      {"seat 3 is no seat bit", 4, 3},
      {"seat 12 is no seat bit", 4, 12},
      {"a seat bit before the local seat is known", 0, 1},
      {"another seat bit before the local seat is known", 0, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SeatingTable t;
    t.client.table.SeatTable[0].SeatBit = row.local;
    t.client.table.SeatTable[0].AccountName = "me";
    t.form.Nid(0).SetCaption("mine");
    // With a series pending, a record that was wrongly accepted would raise SeatMessageCount,
    // which makes the check for 0 below meaningful.
    t.client.seating.SeatingPending = -1;
    testing_support::WarningCapture warnings;
    t.Deliver(UserInfo{.seat = row.seat, .nickname = "intruder", .account = "x"}.Bytes());
    EXPECT_EQ(t.client.table.SeatTable[0].AccountName, "me");
    EXPECT_EQ(t.form.Nid(0).Caption(), "mine");
    EXPECT_TRUE(t.client.seating.SeatInfo[0].Nickname.isEmpty());
    EXPECT_EQ(t.client.seating.SeatMessageCount, 0) << "not counted in the series";
    EXPECT_FALSE(warnings.warnings.isEmpty());
  }
}

TEST_F(Seating, TheOwnSeatBitOnlyTellsThePluginAndSetsTheWealth) {
  Seat(4);
  RunPlugin();
  // The stored record differs from the packet in name, coins and face, so the checks show which of
  // the two was used.
  client.seating.SeatInfo[0].Nickname = "我";
  client.seating.SeatInfo[0].Coins = 5;
  client.seating.SeatInfo[0].FaceCode = "m2";
  form.Nid(0).SetCaption("[] 我");
  // A size that the label code is not expected to set: six characters leave it alone, while five
  // characters get 13.
  form.lbwealth->SetFontSize(18);
  Deliver(UserInfo{.seat = 4, .nickname = "other", .coins = 9, .account = "zz", .wealth = 123456}.Bytes());
  EXPECT_EQ(client.seating.SeatInfo[0].Nickname, "我") << "the record is not decoded";
  EXPECT_EQ(client.table.SeatTable[0].AccountName, "me");
  EXPECT_EQ(form.Nid(0).Caption(), "[] 我");
  // The plug-in is told the stored name, account, seat bit and side, and near the end the bracket
  // text and face code; the empty bracket text leaves two blanks in a row.
  EXPECT_EQ(pluginCalls, QStringList{"SetUserinfo 我 me 4 0 0 0  m2"});
  EXPECT_FALSE(form.Tou(0).Visible());
  EXPECT_FALSE(form.Tou(0).Enabled());
  EXPECT_EQ(client.outcome.WealthPerSeat[0], 123456);
  EXPECT_EQ(form.lbwealth->Caption(), "123456");
  EXPECT_EQ(form.lbwealth->FontSize(), 18) << "the short form keeps the font";
  EXPECT_TRUE(form.Imgwealth->Visible());

  pluginCalls.clear();
  form.Tou(0).SetVisible(true);
  // The amount must be compared as signed: read as an unsigned 64-bit number, -40 would be huge
  // and the plug-in would be told.
  client.seating.SeatInfo[0].Coins = -40;  // a hand's loss settled below 0
  Deliver(UserInfo{.seat = 4, .account = "zz"}.Bytes());
  EXPECT_TRUE(pluginCalls.isEmpty()) << "only a player with coins above 0 is told";
  EXPECT_TRUE(form.Tou(0).Visible());
}

TEST_F(Seating, OtherSeatsAndThePlugin) {
  Seat(4);
  RecordingPlugin& plugin = RunPlugin();
  client.connection.ItemPluginAllowed = 1;
  // Local bit 4 is server seat 2 and bit 8 is server seat 3, so the side is (2 - 3) modulo 4,
  // which is 3.
  Deliver(UserInfo{.seat = 8, .nickname = "东家", .face = "m4", .sex = 0, .coins = 7, .account = "east", .bracket = "B", .wealth = 12345}.Bytes());
  EXPECT_EQ(client.table.SeatTable[3].AccountName, "east") << "seat bit 8 beside local 4 is side 3";
  EXPECT_EQ(pluginCalls, QStringList{"SetUserinfo 东家 east 8 3 0 0 B m4"});
  EXPECT_FALSE(form.Tou(3).Visible());
  EXPECT_EQ(form.lbwealth->Caption(), "12345");
  EXPECT_EQ(form.lbwealth->FontSize(), 13) << "five characters";
  EXPECT_TRUE(form.lbfont(1).Visible());
  EXPECT_TRUE(form.lbfont(2).Visible());
  EXPECT_FALSE(form.lbfont(0).Visible());

  pluginCalls.clear();
  // From here the plug-in refuses players, and one refusal is enough to end it for the records
  // that follow.
  plugin.acceptPlayers = false;
  Deliver(UserInfo{.seat = 1, .coins = 1, .account = "top", .wealth = 0}.Bytes());
  EXPECT_EQ(client.social.ItemPluginState, -1) << "a refusal switches the plug-in off";
  EXPECT_EQ(pluginCalls.last(), "Exit 0");
  EXPECT_FALSE(form.lbwealth->Visible()) << "a wealth of 0 hides the label";
  // The record for seat bit 1 belongs to side 2, so the wealth kept for side 3 stays as it was.
  EXPECT_EQ(client.outcome.WealthPerSeat[3], 12345);

  pluginCalls.clear();
  Deliver(UserInfo{.seat = 2, .account = "left"}.Bytes());
  EXPECT_EQ(client.social.ItemPluginState, -1) << "not started again";
  EXPECT_TRUE(pluginCalls.isEmpty()) << "no coins: the plug-in is not told";
}

TEST_F(Seating, PluginDecisionByByte255AndTheCommandLine) {
  struct Row {
    const char* name;
    int16_t allowed, state;
    bool off;
    int16_t after;
  };
  // State 0 is stopped, 1 running and -1 switched off. The plug-in starts when it is allowed,
  // stopped and not turned off by the packet; if one of these fails the state ends at -1, and a
  // state of -1 is not left again.
  const std::vector<Row> rows = {
      {"a stopped plug-in starts", 1, 0, false, 1},
      {"byte 255 switches it off", 1, 0, true, -1},
      {"not allowed by the command line", 0, 0, false, -1},
      {"an unavailable one stays off", 1, -1, false, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SeatingTable t;
    t.RunPlugin(row.state);
    t.client.hand.TableInputEnabled = -1;
    t.client.connection.ItemPluginAllowed = row.allowed;
    t.Deliver(UserInfo{.seat = 15, .pluginOff = row.off}.Bytes());
    EXPECT_EQ(t.client.social.ItemPluginState, row.after);
  }
}

TEST_F(Seating, TheFourthMessageAfterTheSeatNamesEndsTheSeries) {
  Seat(4);
  // Set by hand in place of the four seat names, which would otherwise open the series.
  client.seating.SeatingPending = -1;
  for (uint8_t seat : {4, 2, 1}) Deliver(UserInfo{.seat = seat, .sex = 0}.Bytes());
  EXPECT_EQ(client.seating.SeatMessageCount, 3);
  EXPECT_FALSE(form.ZhiNan->Visible());
  Deliver(UserInfo{.seat = 8, .sex = 0}.Bytes());
  EXPECT_EQ(client.seating.SeatingPending, 0);
  // The fourth record ends the series and leaves the count at 5, not 4, so the count no longer
  // matches the value that triggers the ending.
  EXPECT_EQ(client.seating.SeatMessageCount, 5);
  EXPECT_TRUE(form.ZhiNan->Visible());
  EXPECT_EQ(form.ZhiNan->PictureId(), client.display.CompassPictures[2]);
  for (int side = 0; side < 4; ++side) EXPECT_EQ(client.seating.SeatInfo[side].VoiceSet, "27");
  Deliver(UserInfo{.seat = 8, .sex = 0}.Bytes());
  EXPECT_EQ(client.seating.SeatMessageCount, 5) << "counting stops with the series";
  form.ZhiNan->SetVisible(false);
  // The count is put back to just before and at the trigger value while SeatingPending is 0, to
  // show that both conditions are needed for the ending.
  client.seating.SeatMessageCount = 4;
  Deliver(UserInfo{.seat = 2, .sex = 0}.Bytes());
  EXPECT_FALSE(form.ZhiNan->Visible()) << "no series pending: a count of 4 ends nothing";
}

TEST_F(Seating, WatchModeStoresThreePacketsAndSetsUpAtTheFourth) {
  client.connection.WatchMode = -1;
  for (int k = 0; k < 3; ++k) {
    Deliver(UserInfo{.seat = static_cast<quint8>(1 << k), .nickname = "w"}.Bytes());
    // Byte 6 of a stored packet holds its seat value, so the slots are filled in order of arrival
    // with 1, 2 and 4.
    EXPECT_EQ(client.seating.WatchUserPackets[k][6], 1 << k);
    EXPECT_TRUE(form.Nid(0).Caption().isEmpty() && form.Nid(1).Caption().isEmpty());
  }
  // The fourth packet is shown as well as stored, so a local bit is needed now: beside local bit
  // 8, seat bit 4 is side 1 and seat bit 1 is side 3.
  client.table.SeatTable[0].SeatBit = 8;
  client.seating.SeatInfo[0].UserId = 12345;  // no record is the watched one: the set-up moves no seat
  Deliver(UserInfo{.seat = 4, .nickname = "fourth"}.Bytes());
  EXPECT_EQ(client.seating.WatchUserPackets[3][6], 4);
  EXPECT_EQ(form.Nid(1).Caption(), "[] fourth") << "the fourth goes on as in play";
  Deliver(UserInfo{.seat = 1, .nickname = "fifth"}.Bytes());
  EXPECT_EQ(client.seating.WatchUserPackets[0][6], 1) << "all slots used: none is overwritten";
  EXPECT_EQ(form.Nid(3).Caption(), "[] fifth") << "and the message goes on";
}

TEST_F(Seating, PickVoicesBySex) {
  struct Row {
    const char* name;
    std::array<uint8_t, 4> sex;
    std::array<QString, 4> sets;
    std::array<uint8_t, 4> variants;
  };
  // Sex 0 gets variant 2 and the other values get 3. Sexes 0 and 1 also have their voice set
  // replaced by 27, while sex 2 keeps the 99 and 77 filled in below.
  const std::vector<Row> rows = {
      {"four men", {1, 1, 1, 1}, {"27", "27", "27", "27"}, {3, 3, 3, 3}},
      {"sex 2 keeps the packet's voice", {2, 0, 1, 2}, {"99", "27", "27", "99"}, {3, 2, 3, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SeatingTable t;
    for (int s = 0; s < 4; ++s) {
      t.client.seating.SeatInfo[s].Sex = row.sex[s];
      t.client.seating.SeatInfo[s].VoiceSet = "99";
      t.client.seating.SeatInfo[s].VoiceNumber = "77";
    }
    platform::Random random;
    // A fixed seed repeats the same draws on each run; the expected values here do not depend on
    // which slots are drawn.
    random.Seed(7);
    PickVoices(t.client, random);
    for (int s = 0; s < 4; ++s) {
      const PlayerInfo& info = t.client.seating.SeatInfo[s];
      EXPECT_EQ(info.VoiceSet, row.sets[s]) << s;
      EXPECT_EQ(info.VoiceVariant, row.variants[s]) << s;
      // The number is saved for each side, including those that kept the one from their packet.
      EXPECT_EQ(t.client.seating.SavedVoiceNumbers[s], info.VoiceNumber);
      if (row.sex[s] > 1) {
        EXPECT_EQ(info.VoiceNumber, "77");
      }
    }
  }
}

// Each slot's voice number: a player whose draw is taken gets the lowest free slot.
TEST_F(Seating, EachVoiceSlotHasItsNumber) {
  const char* male[5] = {"10", "20", "30", "40", "20"};
  const char* female[6] = {"10", "20", "30", "10", "20", "30"};
  for (int sex : {0, 1}) {
    // Men have five usable slots and women six, so the loop stops at 5 for sex 1.
    for (int free = 0; free < (sex ? 5 : 6); ++free) {
      SCOPED_TRACE(testing::Message() << "sex " << sex << " slot " << free);
      SeatingTable t;
      auto& taken = sex ? t.client.seating.MaleVoiceSlots : t.client.seating.FemaleVoiceSlots;
      // With one slot left free the draw no longer matters: it either hits that slot or is moved
      // to the lowest free one, which is the same. The number therefore belongs to that slot
      // whatever the seed.
      taken.fill(-1);
      taken[size_t(free)] = 0;
      // Sex 2 draws no voice, so the player on side 1 is the one who can take the free slot.
      for (PlayerInfo& info : t.client.seating.SeatInfo) info.Sex = 2;
      t.client.seating.SeatInfo[1].Sex = uint8_t(sex);
      platform::Random random;
      random.Seed(3);
      PickVoices(t.client, random);
      EXPECT_EQ(t.client.seating.SeatInfo[1].VoiceNumber, sex ? male[free] : female[free]);
    }
  }
}

TEST_F(Seating, FourWomenTakeFourDifferentSlotsAndAFullListKeepsItsDraw) {
  // Several seeds make it likely that some draws collide, and a collision must still end in a slot
  // of its own.
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    SeatingTable t;
    for (PlayerInfo& info : t.client.seating.SeatInfo) info.Sex = 0;
    platform::Random random;
    random.Seed(seed);
    PickVoices(t.client, random);
    int taken = 0;
    // The comparison adds 1 for each taken slot; four players on six slots must leave exactly four
    // marked -1.
    for (int16_t slot : t.client.seating.FemaleVoiceSlots) taken += slot == -1;
    EXPECT_EQ(taken, 4);
  }
  SeatingTable t;
  // The five slots men can use are all taken, so a draw finds no free one and is kept as it is.
  // The free sixth entry would show a search that ran too far.
  t.client.seating.MaleVoiceSlots = {-1, -1, -1, -1, -1, 0};
  for (PlayerInfo& info : t.client.seating.SeatInfo) info.Sex = 1;
  platform::Random random;
  random.Seed(5);
  PickVoices(t.client, random);
  for (const PlayerInfo& info : t.client.seating.SeatInfo) EXPECT_FALSE(info.VoiceNumber.isEmpty());
  EXPECT_EQ(t.client.seating.MaleVoiceSlots[5], 0) << "only entries 0-4 of the male list are used";
}

}  // namespace
