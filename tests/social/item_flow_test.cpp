// After a hand with the item plug-in, on the manual clock: the wait for the score info, the chest
// pick, the coin count-up, the rewards' flight, and the drawn-hand board.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <limits>

#include "core/general_helpers.h"
#include "forms/fonts.h"
#include "lobby/lobby_window.h"

#include "plugin/item_plugin_link.h"
#include "plugin_table.h"
#include "results/chest_pick.h"
#include "results/coin_count_up.h"
#include "results/drawn_hand_board.h"
#include "results/hero_board.h"
#include "results/item_plugin_step.h"
#include "results/score_board.h"

namespace {

using namespace plugin_testing;

// What the scripted GetScoreInfo hands back. Each list is indexed by side 0 to 3; names is a 2 by
// 4 array in row order, so side s owns names[s] and names[4 + s]. Either of the two being filled
// makes the side take part in the chest pick.
struct ScoreInfo {
  QStringList texts{"", "", "", ""};
  std::vector<double> amounts{0, 0, 0, 0};
  QStringList names{"", "", "", "", "", "", "", ""};  // (0, side) then (1, side)
};

// A drawn hand handed to a running plug-in; GetScoreInfo answers `answer` with `info`.
struct FlowTable : PluginTable {
  // The answers are installed before InitItemPlugin, which already asks for the chest layout, and
  // the call log is cleared last so that the tests count only calls after the start. The
  // GetScoreInfo answer captures this and reads info and answer when called, so a test may change
  // both up to the polling tick, and a FlowTable must not be copied.
  explicit FlowTable(bool chests = true) {
    ScriptedPlugin& p = Plugin();
    if (!chests) p.answers["getbaoinfo"] = [](mj_var*, int32_t, mj_var* r) { SetBool(*r, false); return 0; };
    p.answers["GetScoreInfo"] = [this](mj_var* a, int32_t, mj_var* r) {
      // With another answer the three arguments stay as passed and just the number goes back; 0
      // keeps the caller polling.
      if (answer == 1) {
        SetStrings(a[0], 4, 0, info.texts);
        SetNumbers(a[1], MJ_F64, 4, 0, info.amounts);
        SetStrings(a[2], 2, 4, info.names);
      }
      SetInt(*r, MJ_I16, answer);
      return 0;
    };
    InitItemPlugin(client);
    form.setWindowState(Qt::WindowNoState);
    form.show();
    client.hand.HandInProgress = -1;
    client.hand.HandsPlayed = 3;
    client.outcome.DrawnHandItemBoard = -1;
    client.outcome.ScoreInfoPending = -1;
    client.outcome.ScoreInfoReady = -1;
    plugin->calls.clear();
  }
  // One main-loop tick of the plug-in step, 50 ms apart.
  void Tick(int n = 1) {
    // The clock moves before the step, so the first poll falls 50 ms after construction and twenty
    // ticks make one second. Timers that come due fire inside Advance, ahead of the step.
    for (int k = 0; k < n; ++k) {
      fake.clock.Advance(50);
      ItemPluginStep(client);
    }
  }
  bool BoardShown() { return client.results.Score && ScoreWindow(client).isVisible(); }
  // Lists 0 to 3 hold the sides' result lines, and list 4 + side holds that side's final total.
  QStringList Column(int i) {
    QStringList out;
    forms::ListBox& l = ScoreWindow(client).State(i);
    for (int k = 0; k < l.ListCount(); ++k) out << l.List(k);
    return out;
  }
  QList<int> VisibleChests() {
    QList<int> out;
    for (int k = 0; k <= form.ImgProp.UBound(); ++k)
      if (form.ImgProp.Exists(k) && form.ImgProp(k).Visible()) out << k;
    return out;
  }
  QList<int> EnabledChests() {
    QList<int> out;
    for (int k = 0; k <= form.ImgProp.UBound(); ++k)
      if (form.ImgProp.Exists(k) && form.ImgProp(k).Enabled()) out << k;
    return out;
  }
  // Runs the count-up's timer to its end.
  void RunCountUp() {
    // The loop stops once the flag and the timer are both off. The cap of 100 turns makes a
    // count-up that does not end show up as a failed check instead of a hang.
    for (int k = 0; k < 100 && (client.social.CountUpRunning || client.social.TimerProp->Enabled()); ++k)
      fake.clock.Advance(client.social.TimerProp->Interval());
  }
  ScoreInfo info;
  int answer = 1;
};

// A seed whose first chest pick is `chest`.
uint32_t SeedPicking(int chest) {
  for (uint32_t seed = 1;; ++seed) {
    platform::Random r;
    r.Seed(seed);
    // This has to mirror the draw it predicts: 0.9 gives 3.6 and so chest 4. Only a match ends the
    // loop, so chest must be one of 0 to 4.
    if (std::nearbyint(r.Uniform() * 4) == chest) return seed;
  }
}

TEST(ScoreInfoWait, TheBoardWaitsTenSecondsAtMost) {
  FlowTable t;
  t.answer = 0;
  // The first poll falls at 50 ms and the 200th at 10000 ms, so 199 * 50 = 9950 ms lie between
  // them, one tick short of the limit.
  t.Tick(200);
  EXPECT_FALSE(t.BoardShown());
  EXPECT_EQ(t.plugin->CallsOf("GetScoreInfo").size(), 200) << "asked every tick for 9950 ms";
  t.Tick();
  EXPECT_TRUE(t.BoardShown()) << "shown without item info after 10 s";
  EXPECT_EQ(t.client.hand.HandInProgress, 0);
  EXPECT_EQ(t.client.outcome.ScoreInfoPending, 0);
  // value(0) yields an empty call when the list is empty, so an absent call fails the comparison
  // instead of reading out of bounds.
  EXPECT_EQ(t.plugin->CallsOf("InitShowNext").value(0).args, QStringList{"bool:0"});
}

TEST(ScoreInfoWait, WithoutAnAnnouncementOrAPluginTheBoardComesAtOnce) {
  struct Row {
    const char* name;
    bool ready, running;
    int showNext;
  };
  for (const Row& row : {Row{"not announced", false, true, 1}, Row{"plug-in stopped", true, false, 0}}) {
    SCOPED_TRACE(row.name);
    FlowTable t;
    t.client.outcome.ScoreInfoReady = row.ready ? -1 : 0;
    // The state is changed after a normal start, so the scripted plug-in is still there to record
    // calls, and the empty log shows that none were made.
    if (!row.running) t.client.social.ItemPluginState = PluginUnavailable;
    t.Tick();
    EXPECT_TRUE(t.BoardShown());
    EXPECT_TRUE(t.plugin->CallsOf("GetScoreInfo").isEmpty());
    EXPECT_EQ(t.plugin->CallsOf("InitShowNext").size(), row.showNext);
  }
}

TEST(ChestPick, NoSideTakesPart) {
  FlowTable t;
  t.info.amounts[0] = 50;  // an amount alone does not make a side take part
  t.Tick();
  EXPECT_TRUE(t.BoardShown());
  EXPECT_TRUE(t.VisibleChests().isEmpty());
  EXPECT_EQ(t.client.social.ChestPickRunning, 0);
}

TEST(ChestPick, WithoutChestsTheBoardFollowsThePoll) {
  FlowTable t(false);
  t.info.names[0] = "我";
  t.Tick();
  EXPECT_TRUE(t.BoardShown());
  EXPECT_TRUE(t.VisibleChests().isEmpty());
}

TEST(ChestPick, TheLocalPlayerClicksAChest) {
  FlowTable t;
  t.info.names[0] = "我";
  t.info.names[5] = "宝物";  // side 1 would take part too, but the local player decides
  t.info.amounts[0] = 100;
  t.Tick();
  EXPECT_EQ(t.VisibleChests(), (QList<int>{0, 1, 2, 3, 4})) << "the other players get no chests";
  EXPECT_EQ(t.EnabledChests(), (QList<int>{0, 1, 2, 3, 4}));
  forms::Label& label = *t.form.LbProp;
  EXPECT_EQ(label.Caption(), "请选择一个宝箱打开\r\n5");
  // The width is 28 for each Chinese character of the first line: 9 * 28 = 252 here, and 11 * 28 =
  // 308 for the waiting text. Half of it, 126, is taken off 512 to centre the label there.
  EXPECT_EQ(label.Width(), 252);
  EXPECT_EQ(label.Left(), 512 - 126);
  EXPECT_EQ(label.ForeColor(), QColor(255, 0, 0));
  // The tick that showed the chests counts as well, so this is tick 26, or 1300 ms: one full
  // second of 20 ticks has passed and 5 has become 4.
  t.Tick(25);
  EXPECT_EQ(label.Caption(), "请选择一个宝箱打开\r\n4");
  // The click runs the whole flight before it returns, so the lines below already see the chest
  // gone and the count-up started.
  QTest::mouseClick(&t.form.ImgProp(3), Qt::LeftButton);
  EXPECT_EQ(t.client.social.ChestPicks[0], 3);
  EXPECT_EQ(t.plugin->CallsOf("ShowGif").value(0).args, (QStringList{"i16:1", "bool:1"}));
  EXPECT_TRUE(t.VisibleChests().isEmpty()) << "the group hidden, the opened chest gone after its flight";
  EXPECT_EQ(t.client.social.CountUpRunning, -1);
  EXPECT_EQ(t.client.social.ChestPickRunning, -1) << "the countdown stops at the next full second";
  QTest::mouseClick(&t.form.ImgProp(3), Qt::LeftButton);
  EXPECT_EQ(t.plugin->CallsOf("ShowGif").size(), 1) << "one pick only";
  // 5000 ms carry the pick past its countdown and also fire the count-up's timer to its end, which
  // is where the second ShowGif comes from.
  t.Tick(100);
  ASSERT_EQ(t.plugin->CallsOf("ShowGif").size(), 2) << "the countdown opens no second chest";
  EXPECT_EQ(t.plugin->CallsOf("ShowGif").last().args, (QStringList{"i16:1", "bool:0"})) << "the count-up's end";
}

TEST(ChestPick, TheLocalChestOpensByItselfAtZero) {
  for (int chest : {4, 0}) {
    SCOPED_TRACE(chest);
    FlowTable t;
    t.info.names[4] = "道具";
    t.Tick();
    // Seeding happens after the chests appear and before they open. The pick must be the first
    // draw after it, or the predicted chest no longer matches.
    t.client.platform.random.Seed(SeedPicking(chest));
    t.Tick(98);  // the pick's first tick counted already
    EXPECT_EQ(t.form.LbProp->Caption(), "请选择一个宝箱打开\r\n1") << "no amount, but item lines";
    EXPECT_EQ(t.client.social.ChestPicks[0], -1);
    t.Tick();
    EXPECT_EQ(t.client.social.ChestPickRunning, 0);
    EXPECT_EQ(t.client.social.ChestPicks[0], chest);
  }
}

TEST(ChestPick, OtherPlayersGetAGroupEachInSideOrder) {
  FlowTable t;
  t.info.names[1] = "左";
  t.info.names[7] = "右的道具";
  t.Tick();
  EXPECT_EQ(t.VisibleChests(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(t.EnabledChests().isEmpty()) << "no clicks on other players' chests";
  // ChestPicks holds indices into the whole ImgProp array, not into a group. Side 1 gets the first
  // group, 0 to 4, side 2 takes no part and keeps -1, and side 3 gets the next group, 5 to 9.
  const auto& picks = t.client.social.ChestPicks;
  EXPECT_TRUE(picks[1] >= 0 && picks[1] <= 4);
  EXPECT_EQ(picks[2], -1);
  EXPECT_TRUE(picks[3] >= 5 && picks[3] <= 9);
  EXPECT_EQ(t.form.LbProp->Caption(), "请等待其他玩家打开宝箱\r\n5");
  EXPECT_EQ(t.form.LbProp->Width(), 308);
  // With the first tick this makes 59, or 2950 ms; the next one completes the 3 s.
  t.Tick(58);
  EXPECT_EQ(t.form.LbProp->Caption(), "请等待玩家打开宝箱\r\n3");
  EXPECT_EQ(t.client.social.CountUpRunning, 0);
  t.Tick();
  EXPECT_EQ(t.client.social.CountUpRunning, -1) << "the others' chests open after 3 s";
}

TEST(CoinCountUp, StepsFinalLinesRewardsAndTheBoard) {
  FlowTable t;
  t.info.names = {"我", "", "", "右家", "", "", "", ""};
  t.info.amounts = {100, 0, 0, -30};
  t.info.texts = {"宝箱奖励|一百", "", "", ""};
  t.Tick();
  QTest::mouseClick(&t.form.ImgProp(1), Qt::LeftButton);
  forms::Label& label = *t.form.LbProp;
  EXPECT_EQ(label.Height(), 50) << "one positive amount, no items";
  // 14 per half-width column, with a Chinese character taking two. The widest line is 右家-30金币: 3
  // for the amount, 4 for the name and 4 for the unit, so 154.
  EXPECT_EQ(label.Width(), 14 * (3 + 4 + 4));
  EXPECT_EQ(label.ForeColor(), QColor(255, 255, 0));
  const int interval = t.client.social.TimerProp->Interval();
  EXPECT_EQ(interval, 100);
  // The amount rises in quarters of 100, as the timing has 4 steps: 0 at the first tick and 25 at
  // the second. The fourth tick sets the true amounts, including the negative one. Amounts are
  // padded to three characters so the lines keep their width.
  t.fake.clock.Advance(100);
  EXPECT_EQ(label.Caption(), "我  0金币\r\n右家  0金币");
  t.fake.clock.Advance(100);
  EXPECT_EQ(label.Caption(), "我 25金币\r\n右家  0金币") << "a negative amount shows 0";
  t.fake.clock.Advance(100);
  EXPECT_FALSE(t.BoardShown());
  // Sampled just before the last tick, so that only the pauses around the board are measured.
  const qint64 slept = t.fake.clock.SleptMs();
  t.fake.clock.Advance(100);
  EXPECT_EQ(label.Caption(), "我100金币\r\n右家-30金币");
  EXPECT_TRUE(t.TalkLines().contains(" 右家-30金币"));
  EXPECT_TRUE(t.TalkLines().contains(" 我100金币"));
  EXPECT_EQ(t.fake.clock.SleptMs() - slept, 2000) << "a second before the board and one after";
  EXPECT_TRUE(t.BoardShown());
  EXPECT_EQ(t.Column(0).mid(0, 5), (QStringList{"      黄  庄", "", "宝箱奖励", "一百", ""}));
  EXPECT_EQ(t.plugin->CallsOf("ShowGif").last().args, (QStringList{"i16:1", "bool:0"}));
  EXPECT_EQ(t.plugin->CallsOf("InitShowNext").last().args, QStringList{"bool:0"});
  // The opened chest's own image element carries the reward, so index 1 is the chest clicked
  // above.
  forms::Image& reward = t.form.ImgProp(1);
  EXPECT_TRUE(reward.Visible());
  EXPECT_EQ(QPointF(reward.Left(), reward.Top()), QPointF(400, 600)) << "at side 0's target";
  EXPECT_FALSE(label.Visible());
}

TEST(CoinCountUp, LabelHeightAndTimingEdges) {
  struct Row {
    const char* name;
    int16_t interval, steps;
    QString items;
    double height;
    int expectInterval;
  };
  // Three item lines beside one positive amount give 150, not 200. An interval of 0 is raised to 1
  // ms, and 0 steps behave like one step.
  for (const Row& row : {Row{"three items", 100, 4, "甲|乙|丙", 150, 100},
                         Row{"one step: the final amounts at the first tick", 100, 1, "", 50, 100},
                         Row{"interval and steps below 1", 0, 0, "", 50, 1}}) {
    SCOPED_TRACE(row.name);
    FlowTable t;
    // InitItemPlugin fills the timing from the plug-in's answer, so the override must come after
    // the start and before the click that begins the count-up.
    t.client.social.Chests.CountUpTiming = {row.interval, row.steps};
    t.info.names[0] = "我";
    t.info.names[4] = row.items;
    t.info.amounts[0] = 7;
    t.Tick();
    QTest::mouseClick(&t.form.ImgProp(0), Qt::LeftButton);
    EXPECT_EQ(t.form.LbProp->Height(), row.height);
    EXPECT_EQ(t.client.social.TimerProp->Interval(), row.expectInterval);
    if (row.steps <= 1) {
      t.fake.clock.Advance(row.expectInterval);
      EXPECT_TRUE(t.BoardShown()) << "the first tick is the last";
    }
  }
}

TEST(CoinCountUp, AmountsPastA64BitCountShowItsLargest) {
  for (double amount : {1e20, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(amount);
    FlowTable t;
    t.info.names[0] = "我";
    t.info.amounts[0] = amount;
    t.Tick();
    QTest::mouseClick(&t.form.ImgProp(0), Qt::LeftButton);
    t.fake.clock.Advance(100);
    t.fake.clock.Advance(100);
    // This is 2^63 - 1024, the largest double below 2^63. The second tick shows a quarter of the
    // amount, and a quarter of 1e20 is 2.5e19, still past the limit.
    EXPECT_EQ(t.form.LbProp->Caption(), "我9223372036854774784金币");
  }
}

TEST(CoinCountUp, TheRewardsStayUntilTheNextHandsReset) {
  FlowTable t;
  t.info.names[0] = "我";
  t.info.amounts[0] = 100;
  t.Tick();
  QTest::mouseClick(&t.form.ImgProp(1), Qt::LeftButton);
  t.RunCountUp();
  forms::Image& reward = t.form.ImgProp(1);
  ASSERT_TRUE(reward.Visible());
  ResetItemsForNewHand(t.client);
  EXPECT_FALSE(reward.Visible());
  EXPECT_FALSE(reward.Enabled());
  EXPECT_TRUE(t.VisibleChests().isEmpty());
}

TEST(CoinCountUp, AShutDownDuringTheFlightStopsTheMove) {
  FlowTable t;
  t.info.names[0] = "我";
  t.Tick();
  int steps = 0;
  // The timer's context object. It is declared after the table and the counter, so it dies first
  // and a timer that has not fired cannot reach them.
  QObject guard;
  QTimer::singleShot(0, &guard, [&] {
    ++steps;
    ShutdownItemPlugin(t.client, 0);
  });
  // The pointer clears itself if the image is deleted. Leaving the array and being deleted may
  // happen at different times, so the position is read only while the image still lives.
  QPointer<forms::Image> chest = &t.form.ImgProp(2);
  QTest::mouseClick(chest.data(), Qt::LeftButton);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(t.form.ImgProp.Exists(2)) << "removed during its own flight; no crash";
  if (chest) {
    // The move covers 220 to 475 in five equal steps of 51, so it rests at 271 after one.
    EXPECT_EQ(chest->Left(), 220 + (475 - 220) / 5.0) << "the move stops after the step that removed it";
  }
  EXPECT_EQ(t.client.social.ItemPluginState, PluginStopped);
}

// A lobby frame that comes while a chest flies waits for the flight: its reset, which shuts the
// plug-in down and removes the chests, would otherwise pull the chest away under the move.
TEST(CoinCountUp, ALobbyFrameDuringTheFlightRunsAfterIt) {
  FlowTable t;
  t.info.names[0] = "我";
  t.Tick();
  SubclassTableWindow(t.client);
  int passes = 0;
  bool ranInside = false;
  // Called at each event pass of the flight. The first pass delivers the lobby frame, and
  // ranInside stays set once a pass finds the frame forwarded or the plug-in no longer running.
  t.fake.clock.onEvents = [&] {
    if (++passes == 1) t.fake.lobby.onFrame(LobbyMsgFree, 0, 0);
    ranInside = ranInside || !t.fake.lobby.frames.isEmpty() || t.client.social.ItemPluginState <= 0;
  };
  QTest::mouseClick(&t.form.ImgProp(2), Qt::LeftButton);
  // The callback refers to locals and would also count the deferred run below, so it is removed
  // first.
  t.fake.clock.onEvents = {};
  // At least one pass must follow the one that delivered the frame; otherwise ranInside would
  // prove little.
  ASSERT_GT(passes, 1);
  EXPECT_FALSE(ranInside) << "the frame ran during the flight";
  EXPECT_EQ(t.client.social.CountUpRunning, -1) << "the flight ended and the count-up began";
  EXPECT_TRUE(t.fake.lobby.frames.isEmpty());

  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(t.fake.lobby.Messages(), QList<quint32>{LobbyMsgFree}) << "the frame ran after it";
  EXPECT_EQ(t.client.social.ItemPluginState, PluginStopped);
}

TEST(DrawnHandBoard, ColumnsTotalsArchiveAndCountdown) {
  FlowTable t;
  // Side 1 gains 40 for its reward, so its coins go from 500 to 540 and its running total from 20
  // to 60. Side 0 has an amount of 9 but no text, so its total stays 0.
  t.client.seating.SeatInfo[1].Coins = 500;
  t.client.results.RunningTotals[1] = 20;
  t.client.results.ScoreInfoTexts = {"", "甲|乙|丙", "", ""};
  t.client.results.ScoreInfoAmounts = {9, 40, 0, 0};
  ShowDrawnHandResults(t.client);
  EXPECT_EQ(t.Column(0), QStringList{"      黄  庄"});
  EXPECT_EQ(t.Column(1), (QStringList{"      黄  庄", "", "甲", "乙", "丙", ""}));
  EXPECT_EQ(t.Column(4), QStringList{"最终分：0金币"}) << "an amount without reward text stays out";
  EXPECT_EQ(t.Column(5), QStringList{"最终分：40金币"});
  EXPECT_EQ(t.client.results.ScoreInfoAmounts[0], 9) << "cleared only at the next hand's reset";
  EXPECT_EQ(t.form.Cash(1).Caption(), "540金币");
  HeroBoard& hero = HeroWindow(t.client);
  EXPECT_EQ(hero.Num->List(hero.Num->ListCount() - 1), PadLeft("3", 12));
  EXPECT_EQ(hero.sumScore(1).Caption(), "60金币");
  EXPECT_EQ(hero.Grade(1).List(0), "       40金币");
  EXPECT_TRUE(t.BoardShown());
  EXPECT_TRUE(QFile::exists(t.folder.path() + "/info.vqx")) << "the hand is saved";
  EXPECT_EQ(t.Line(0), "请点击【继续】按钮继续游戏！");
  EXPECT_TRUE(t.client.loop.ReadyCountdownActive);
  EXPECT_EQ(t.client.loop.Countdown, 15);
  EXPECT_EQ(t.form.Number->Caption(), "15");
  EXPECT_EQ(t.client.outcome.ResultShowState, 2);
  EXPECT_EQ(t.client.hand.HandInProgress, 0);
}

TEST(DrawnHandBoard, BossKeyWatchModeAndAPendingShutdown) {
  FlowTable t;
  t.client.input.BossKeyActive = -1;
  t.client.connection.WatchMode = -1;
  // A shut-down asked for earlier is carried out by the results step, which is why the plug-in
  // ends up stopped.
  t.client.outcome.PluginShutdownPending = -1;
  ShowDrawnHandResults(t.client);
  EXPECT_FALSE(t.BoardShown()) << "filled but not shown";
  EXPECT_EQ(t.Column(0), QStringList{"      黄  庄"});
  EXPECT_TRUE(QFile::exists(t.folder.path() + "/info.vqx"));
  EXPECT_FALSE(t.client.loop.ReadyCountdownActive) << "no countdown in watch mode";
  EXPECT_EQ(t.Line(1), "游戏将在15秒内开始");
  EXPECT_EQ(t.client.social.ItemPluginState, PluginStopped);
  EXPECT_EQ(t.client.outcome.ResultShowState, 0);
}

}  // namespace

namespace {

QByteArray PaintedPicture(QSize size, QColor body, QColor band) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(body);
  QPainter p(&image);
  p.fillRect(QRect(0, size.height() / 3, size.width(), size.height() / 6), band);
  p.setPen(band.darker());
  // A one-pixel outline reaches one past the rectangle's width and height, so the rectangle is
  // shrunk by one to keep the right and bottom edges inside the image.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QString Beside(const char* file) { return QDir(QCoreApplication::applicationDirPath()).filePath(file); }

TEST(ItemScreenshot, ChestsAndTheDrawnHandBoard) {
  forms::InstallFontSubstitutions();
  FlowTable t;
  // The start fills Chests from the plug-in, so the pictures are replaced after it and before the
  // tick that shows them.
  t.client.social.Chests.ChestPicture = PaintedPicture({50, 40}, QColor(150, 90, 30), QColor(240, 200, 60));
  t.client.social.Chests.RewardPicture = PaintedPicture({30, 30}, QColor(250, 220, 40), QColor(200, 40, 40));
  t.info.names = {"玩家一", "", "", "", "", "", "", ""};
  t.info.amounts = {120, 0, 0, 0};
  t.info.texts = {"宝箱奖励|金币 120", "", "", ""};
  t.Tick();
  EXPECT_TRUE(t.form.grab().toImage().save(Beside("treasure-chests.png"), "PNG"));
  QTest::mouseClick(&t.form.ImgProp(2), Qt::LeftButton);
  t.RunCountUp();
  ASSERT_TRUE(t.BoardShown());
  EXPECT_TRUE(ScoreWindow(t.client).grab().toImage().save(Beside("drawn-hand-board.png"), "PNG"));
}

}  // namespace
