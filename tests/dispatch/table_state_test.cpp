/*
 * Feeds command 16 packets to a laid-out four-seat table and checks the state, controls, lobby
 * frames and exit flag afterwards. Param 3 picks the branch: 0 is TableInfo, 1 players left, 2
 * table entered, 3 out of coins. Table entered sets TableStateExpected and the next TableInfo uses
 * it up, so the TableInfo tests set it by hand. In branches 1 and 3 the seat field is a mask of
 * those who remain, a cleared bit marking who is gone. In the state flags -1 means on and 0 off.
 */
#include <gtest/gtest.h>

#include "dispatch/table_state.h"
#include "dispatch/wealth_label.h"
#include "dispatch_fixture.h"
#include "lobby/lobby_window.h"
#include "results/hero_board.h"

namespace {

using testing_support::PacketBuilder;

// Writes the wealth into bytes 16 to 19, lowest byte first: 1234 is 0x4D2 and goes out as D2 04 00
// 00. The cast to unsigned comes before the shift, so -5 is cut into FB FF FF FF.
PacketBuilder Info(int p1, int p2, qint32 wealth) {
  PacketBuilder b(16);
  b.Param(1, p1).Param(2, p2).Param(3, 0);
  for (int i = 0; i < 4; ++i) b.Byte(16 + i, static_cast<quint8>(static_cast<quint32>(wealth) >> (8 * i)));
  return b;
}
PacketBuilder Sub(int sub, quint8 seat) { return PacketBuilder(16).Seat(seat).Param(3, sub); }

// Kept apart from the gtest base so that table-driven tests can build a fresh table for a row.
// With the local seat on bit 4, side 1 (左) holds bit 2, side 2 (上) bit 1 and side 3 (右) bit 8; the
// masks below count on this.
struct TableStateTable : DispatchTable {
  TableStateTable() {
    Seat(4);
    const char* nicks[4] = {"我", "左", "上", "右"};
    for (int s = 0; s < 4; ++s) {
      client.seating.SeatInfo[s].Nickname = nicks[s];
      client.seating.SeatInfo[s].Account = QString("acct%1").arg(s);
      form.Nid(s).SetCaption(QString("[] ") + nicks[s]);
      form.OK(s).SetVisible(true);
    }
    client.seating.OthersSeated = 3;
    fake.clock.SetTimeOfDay(QTime(9, 5, 7));
  }
};
struct TableState : TableStateTable, ::testing::Test {};

TEST_F(TableState, TableInfoAfterEnteringPlacesTheCountdownAndThePanel) {
  client.seating.TableStateExpected = -1;
  client.hand.HandInProgress = -1;
  Deliver(Info(1, 0, 5));
  EXPECT_EQ(client.seating.TableStateExpected, 0);
  EXPECT_EQ(client.hand.HandInProgress, 0);
  EXPECT_EQ(client.seating.SeatChangeOnReady, -1);
  EXPECT_EQ(client.seating.SeatChangePending, -1);
  EXPECT_EQ(form.Time_Img->Left(), form.Imgwealth->Left());
  EXPECT_EQ(form.Time_Img->Top(), form.Imgwealth->Top() + 200);
  EXPECT_EQ(form.Number->Left(), form.Time_Img->Left() + 48);
  EXPECT_EQ(form.ImgShuffle->Left(), 136);
  EXPECT_EQ(form.LblShuffle->Top(), 526);
  EXPECT_EQ(form.WebBrowser2->Top(), form.ImgShuffle->Top() + form.ImgShuffle->Height());
  EXPECT_EQ(form.WebBrowser2->Height(), 2 * form.ImgShuffle->Height());
  EXPECT_FALSE(client.loop.TimerShuffle.Enabled()) << "placed, not shown";
  EXPECT_EQ(client.loop.ShuffleShown, 0);
  EXPECT_EQ(form.lbwealth->Caption(), "5");
  EXPECT_EQ(form.lbwealth->FontSize(), 16);
  EXPECT_TRUE(form.Imgwealth->Visible());

  // Reset from the -1 the first TableInfo left, so that a second run of that branch would show up.
  client.seating.SeatChangeOnReady = 0;
  Deliver(Info(1, 1, 5));
  EXPECT_EQ(client.seating.SeatChangeOnReady, 0) << "a second TableInfo changes neither flag";
  EXPECT_FALSE(client.loop.TimerShuffle.Enabled());
}

TEST_F(TableState, TableInfoCanShowThePanelAtOnce) {
  client.seating.TableStateExpected = -1;
  client.seating.SeatChangePage = "http://h/p.gamead";
  // The parameters 0, 1 open the panel and start its timer within the command, where 1, 0 above
  // only placed it.
  Deliver(Info(0, 1, 0));
  EXPECT_TRUE(form.ImgShuffle->Visible());
  EXPECT_TRUE(form.LblShuffle->Visible());
  EXPECT_EQ(form.LblShuffle->Caption(), client.loop.ShuffleCaptions[0]);
  EXPECT_EQ(client.loop.TimerShuffle.Interval(), 300);
  EXPECT_TRUE(client.loop.TimerShuffle.Enabled());
  EXPECT_EQ(client.loop.ShuffleShown, -1);
  EXPECT_EQ(client.seating.SeatChangePending, -1);
  ASSERT_EQ(fake.web.visits.size(), 1);
  EXPECT_EQ(fake.web.visits[0].panel, platform::WebPanel::SeatChange);
  EXPECT_EQ(client.hand.RoundPenaltyOff, -1) << "byte 11 = 0: no points lost";
  EXPECT_FALSE(form.lbwealth->Visible()) << "a wealth of 0 hides the label";
  EXPECT_FALSE(form.Imgwealth->Visible());
}

TEST_F(TableState, TableInfoInWatchModeOnlyClearsTheFlagsAndShowsTheWealth) {
  client.connection.WatchMode = -1;
  client.seating.TableStateExpected = -1;
  const double before = form.Time_Img->Top();
  Deliver(Info(1, 1, 7));
  EXPECT_EQ(client.seating.TableStateExpected, 0);
  EXPECT_EQ(client.seating.SeatChangePending, 0);
  EXPECT_EQ(form.Time_Img->Top(), before);
  EXPECT_FALSE(client.loop.TimerShuffle.Enabled());
  EXPECT_EQ(form.lbwealth->Caption(), "7");
}

// The size goes by the number of digits, 16 for four and 13 for six. A negative wealth is replaced
// by 1, while 0, tested above, hides the label.
TEST_F(TableState, WealthLabelForms) {
  struct Row {
    const char* name;
    qint32 value;
    QString caption;
    double size;
  };
  const std::vector<Row> rows = {
      {"four digits", 1234, "1234", 16},
      {"six digits", 123456, "123456", 13},
      {"a negative value shows 1", -5, "1", 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Deliver(Info(1, 0, row.value));
    EXPECT_EQ(form.lbwealth->Caption(), row.caption);
    EXPECT_EQ(form.lbwealth->FontSize(), row.size);
  }
}

TEST_F(TableState, TableEnteredMarksTheDealerStoresTheIdAndBringsTheTableUp) {
  form.setWindowState(Qt::WindowMinimized);
  form.ImgShuffle->SetVisible(true);
  // Seat 0x18 is read as its low four bits, 8, which is side 3 here and the east wind. The window
  // is minimised and the panel shown beforehand so that the change to both can be seen.
  Deliver(Sub(2, 0x18).TableId(0x12345678));
  EXPECT_EQ(client.connection.CurrentCommand.Seat, 8);
  EXPECT_EQ(form.Zhuang->Caption(), "东");
  EXPECT_EQ(client.table.SeatTable[3].IsDealer, -1);
  EXPECT_EQ(client.table.SeatTable[0].IsDealer, 0);
  EXPECT_EQ(client.connection.TableId, 0x12345678);
  EXPECT_FALSE(form.isMinimized());
  EXPECT_EQ(LobbyFrames(), QList<quint32>{SC_MINIMIZE_CMD});
  EXPECT_FALSE(form.ImgShuffle->Visible());
  EXPECT_EQ(client.seating.TableStateExpected, -1);

  struct Row {
    quint8 seat;
    const char* wind;
  };
  for (Row row : {Row{1, "北"}, Row{2, "西"}, Row{4, "南"}, Row{0, "北"}}) {
    SCOPED_TRACE(row.seat);
    for (SeatRecord& s : client.table.SeatTable) s.IsDealer = 0;
    Deliver(Sub(2, row.seat));
    EXPECT_EQ(form.Zhuang->Caption(), row.wind);
  }
  // With the seat bits wiped, a seat of 0 equals the SeatBit of all four records, so a plain
  // comparison would make each of them dealer.
  for (SeatRecord& s : client.table.SeatTable) s.SeatBit = 0;
  Deliver(Sub(2, 0));
  for (const SeatRecord& s : client.table.SeatTable) EXPECT_EQ(s.IsDealer, 0) << "seat 0 names no dealer";

  // Drops the minimise frames of the deliveries above, so the empty list speaks for the next one
  // alone.
  fake.lobby.frames.clear();
  form.setWindowState(Qt::WindowMinimized);
  client.input.BossKeyActive = -1;
  Deliver(Sub(2, 8));
  EXPECT_TRUE(form.isMinimized()) << "the boss key keeps the window down";
  EXPECT_TRUE(fake.lobby.frames.isEmpty());
}

// One departure breaks up the whole table: only bit 8 is cleared and OthersSeated falls from 3 to
// 2, yet the names, OK marks and table accounts of all three other sides go.
TEST_F(TableState, PlayersLeftOfOthersBreakTheTableUp) {
  RunPlugin();
  client.connection.Winsock1.Close();
  Deliver(Sub(1, 15 - 8));
  EXPECT_EQ(client.hand.GameOver, -1);
  EXPECT_EQ(client.seating.OthersSeated, 2);
  for (int side = 1; side <= 3; ++side) {
    EXPECT_TRUE(form.Nid(side).Caption().isEmpty()) << side;
    EXPECT_FALSE(form.OK(side).Visible()) << side;
    EXPECT_TRUE(client.table.SeatTable[side].AccountName.isEmpty());
    EXPECT_EQ(client.seating.SeatInfo[side].Account, QString("acct%1").arg(side)) << "the account stays";
  }
  EXPECT_EQ(Line(0), "右,退出了游戏！ 9:5:7");
  EXPECT_EQ(Line(1), "右,请退出重新开始游戏.");
  ASSERT_TRUE(client.windows.frmOtherExit);
  EXPECT_EQ(client.windows.frmOtherExit->Label1->Caption(), "玩家右,退出了游戏！游戏结束！");
  EXPECT_TRUE(HeroWindow(client).isVisible()) << "the all-hands board comes up";
  EXPECT_FALSE(client.loop.TimerBong.Enabled());
  EXPECT_FALSE(fake.exit.ended);
}

TEST_F(TableState, PlayersLeftMasks) {
  struct Row {
    const char* name;
    quint8 seat;
    bool ends;
    QString names;
    int16_t seatedBefore, othersSeated;
  };
  // Names are listed by rising seat bit: 1 上, 2 左, 4 我, 8 右. The program ends in the rows where
  // the local bit 4 is the highest one cleared; with bit 8 gone too, the departure is handled like
  // that of others. The local seat is not subtracted from the count, so mask 0 takes 3 to 0, and
  // the count stops at 0 where 1 less 3 would give -2.
  const std::vector<Row> rows = {
      {"nobody left", 15, false, "", 3, 3},
      {"the local seat alone ends", 15 - 4, true, "", 3, 3},
      {"the local and a lower seat end", 15 - (4 + 1), true, "", 3, 3},
      {"the local and a higher seat leave as for others", 15 - (4 + 8), false, "我,右,", 3, 2},
      {"all three others", 15 - (1 + 2 + 8), false, "上,左,右,", 3, 0},
      {"the local seat does not count", 0, false, "上,左,我,右,", 3, 0},
      {"seats nobody took do not take the count below 0", 15 - (1 + 2 + 8), false, "上,左,右,", 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A row may end the program or clear the sides, so the next one needs its own table.
    TableStateTable t;
    t.RunPlugin();
    t.client.seating.OthersSeated = row.seatedBefore;
    t.Deliver(Sub(1, row.seat));
    EXPECT_EQ(t.fake.exit.ended, row.ends);
    EXPECT_EQ(t.client.seating.OthersSeated, row.othersSeated);
    if (row.ends) {
      EXPECT_EQ(t.pluginCalls, QStringList{"Exit 0"});
      EXPECT_EQ(t.LobbyFrames(), QList<quint32>{SC_RESTORE_CMD}) << "the table had minimised the lobby";
      EXPECT_EQ(t.client.connection.Winsock1.State(), platform::sckClosed);
    } else if (row.seat != 15) {
      EXPECT_TRUE(t.Line(0).startsWith(row.names + "退出了游戏！"));
    } else {
      EXPECT_EQ(t.client.hand.GameOver, 0);
      EXPECT_EQ(t.form.Nid(1).Caption(), "[] 左");
    }
  }
}

TEST_F(TableState, PlayersLeftWithoutALocalSeatLeavesAsForOthers) {
  for (SeatRecord& s : client.table.SeatTable) s.SeatBit = 0;
  Deliver(Sub(1, 15 - 1));
  EXPECT_FALSE(fake.exit.ended) << "seat bit 1 is not the local seat while none is known";
  EXPECT_EQ(client.hand.GameOver, -1);
}

// A watcher's program ends when any one player leaves; in play the same mask would only break up
// the table.
TEST_F(TableState, PlayersLeftInWatchModeEndsAfterTheBox) {
  client.connection.WatchMode = -1;
  Deliver(Sub(1, 15 - 2));
  EXPECT_EQ(fake.boxes.texts, QStringList{"有用户退出，旁观结束！"});
  EXPECT_TRUE(fake.exit.ended);
}

// Once the local bit 4 is cleared, the notice window, the plugin exit and the clearing of the
// sides follow, whoever else is out. Otherwise there is just a text line and the table stays. A 4
// in param 1 changes the advice in the notice to a room change.
TEST_F(TableState, OutOfCoins) {
  struct Row {
    const char* name;
    quint8 seat, roomChange;
    bool localOut;
    QString line, notice;
  };
  const std::vector<Row> rows = {
      {"two other players", 15 - (1 + 2), 0, false, "玩家上，左金币不够，退出游戏！", ""},
      {"the local player alone", 15 - 4, 0, true, "", "您的金币不够，请领取低保或充值后继续游戏！"},
      {"the local player offered a room change", 15 - 4, 4, true, "", "您的金币不够，请更换房间或充值后继续游戏！"},
      {"the local player and another", 15 - (4 + 8), 0, true, "", "玩家右您的金币不够，请领取低保或充值后继续游戏！"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableStateTable t;
    t.RunPlugin();
    t.client.outcome.WealthValue = 5;
    // Different figures per seat show whose survives: the local 200 stays and becomes the caption,
    // not the 5 in WealthValue.
    t.client.outcome.WealthPerSeat = {200, 3, 50, 9};
    t.client.loop.TimerKeepAlive.SetEnabled(true);
    t.Deliver(Sub(3, row.seat).Param(1, row.roomChange));
    EXPECT_EQ(t.Line(0), row.line);
    if (!row.localOut) {
      EXPECT_EQ(t.form.Nid(1).Caption(), "[] 左") << "they keep their sides";
      EXPECT_TRUE(t.pluginCalls.isEmpty());
      EXPECT_FALSE(t.client.windows.frmOtherExit);
      continue;
    }
    ASSERT_TRUE(t.client.windows.frmOtherExit);
    EXPECT_EQ(t.client.windows.frmOtherExit->Label1->Caption(), row.notice);
    EXPECT_EQ(t.client.seating.OthersSeated, 0);
    for (int side = 1; side <= 3; ++side) EXPECT_TRUE(t.form.Nid(side).Caption().isEmpty());
    EXPECT_EQ(t.pluginCalls, (QStringList{"Exit 0"})) << "shut down before the sides are cleared";
    EXPECT_EQ(t.client.outcome.WealthPerSeat, (std::array<int32_t, 4>{200, 0, 0, 0}));
    EXPECT_EQ(t.form.lbwealth->Caption(), "200");
    EXPECT_EQ(t.form.lbwealth->FontSize(), 12);
    EXPECT_FALSE(t.client.loop.TimerKeepAlive.Enabled());
    EXPECT_EQ(t.client.loop.LoggedIn, 0);
  }
}

// Two digits keep the large size and three take the small one. The sizes at 0.78125 are not plain
// multiples: 16 * 0.78125 is 12.5, but 15 is expected.
TEST(WealthLabel, TheOutOfCoinsFormsSizesAtBothScales) {
  struct Row {
    float scale;
    int32_t smallest;
    double size;
  } rows[] = {{1.0f, 99, 16}, {1.0f, 100, 12}, {0.78125f, 99, 15}, {0.78125f, 100, 11}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.scale << " " << r.smallest);
    LaidOutTable t(r.scale);
    t.client.outcome.WealthValue = 5;
    t.client.outcome.WealthPerSeat = {0, r.smallest, 0, 0};
    UpdateWealthLabel(t.client, WealthForm::OutOfCoins);
    EXPECT_EQ(t.form.lbwealth->Caption(), QString::number(r.smallest));
    EXPECT_EQ(t.form.lbwealth->FontSize(), r.size);
    EXPECT_TRUE(t.form.lbwealth->Visible());
  }
}

// With ResultShowState at 1 the shutdown is only noted in PluginShutdownPending; in the rows above
// Exit 0 goes out during the command.
TEST_F(TableState, OutOfCoinsWhileTheResultsAreWithThePluginDefersItsShutdown) {
  RunPlugin();
  client.outcome.ResultShowState = 1;
  Deliver(Sub(3, 15 - 4));
  EXPECT_EQ(client.outcome.PluginShutdownPending, -1);
  EXPECT_EQ(client.social.ItemPluginState, 1);
}

}  // namespace
