// The main loop's timed steps on the real table window, with the manual clock.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "net/packet_codec.h"
#include "session/main_loop.h"
#include "table/table_view.h"
#include "table/table_fixture.h"

namespace {

// Counts the paint events of a window and of everything in it.
class WindowPaintCounter : public QObject {
 public:
  // The filter sits on the application because child widgets get paint events of their own, which
  // a filter on the window alone would miss. The window must outlive the counter.
  explicit WindowPaintCounter(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~WindowPaintCounter() override { qApp->removeEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // An application filter also sees objects that are no widgets, so the type is checked before
    // the cast.
    if (e->type() == QEvent::Paint && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w == &window_ || window_.isAncestorOf(w)) ++paints;
    }
    return false;
  }

 private:
  QWidget& window_;
};

// Starts the loop's 50 ms tick and makes no connection; tests write the client's state directly,
// tick and read the form. Numeric flags use -1 for set and 0 for clear.
struct MainLoopStepsTest : ::testing::Test {
  MainLoopStepsTest() {
    InstallMainLoopTimers(client);
    client.loop.TimerBong.SetEnabled(true);
  }
  void Tick(int n = 1) { fake.clock.Advance(50 * n); }
  // Stays ahead of the references below, which bind to its members: members are initialised in
  // declaration order.
  LaidOutTable table{1.0f};
  testing_support::FakePlatform& fake = table.fake;
  Client& client = table.client;
  MainForm& form = table.form;
};

TEST_F(MainLoopStepsTest, ANewDiscardBlinksThreeTimesThenStays) {
  client.loop.BlinkActive = true;
  // Starts the step's tick count at zero, so that each Tick(8) below ends on one blink step: 8 x
  // 50 ms = 400 ms.
  client.loop.BlinkTicks = 0;
  client.table.LastTileImage = 40;
  client.loop.BlinkCount = 3;
  forms::Image& tile = form.MJ_Image(40);
  tile.SetVisible(true);
  QList<bool> seen;
  for (int step = 0; step < 5; ++step) {
    Tick(8);
    seen.append(tile.Visible());
  }
  EXPECT_EQ(seen, (QList<bool>{false, true, false, true, true}));

  // A blink of a new tile shows the previous one for good.
  form.MJ_Image(41).SetVisible(false);
  // Two different numbers tell the step that the blink moved from tile 41 to 42. It must show 41
  // then, or a tile caught in its hidden phase would stay missing.
  client.loop.PrevBlinkImage = 41;
  client.table.LastTileImage = 42;
  client.loop.BlinkCount = 3;
  Tick(8);
  EXPECT_TRUE(form.MJ_Image(41).Visible());
}

TEST_F(MainLoopStepsTest, TheChatButtonBlinksEightStepsAndEndsOnItsNormalPicture) {
  client.loop.BlinkActive = true;
  // Even counts show the normal picture and odd ones the hover picture: 8 normal, 7 hover, down to
  // 1 hover. The ninth step, at 0, puts the normal picture back.
  client.connection.ChatBlinkCount = 8;
  const int normal = client.display.ButtonPictures[2], hover = client.display.ButtonPictures[3];
  QList<int> ids;
  for (int step = 0; step < 9; ++step) {
    Tick(8);
    ids.append(form.AnNiu(1).PictureId());
  }
  EXPECT_EQ(ids, (QList<int>{normal, hover, normal, hover, normal, hover, normal, hover, normal}));
}

TEST_F(MainLoopStepsTest, TicksWithNothingToShowRepaintNothing) {
  WindowPaintCounter counter(form);
  form.show();
  // Each tick is followed by the window's repaint of what was marked dirty, at once rather than
  // at the platform's next frame.
  auto run = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      Tick();
      QCoreApplication::processEvents();
      QEvent paintDirty(QEvent::UpdateRequest);
      QCoreApplication::sendEvent(&form, &paintDirty);
    }
  };
  run(1);  // the window is exposed
  form.repaint();
  // Guards the zero checks below, which a window that never paints would pass without proving
  // anything.
  ASSERT_GT(counter.paints, 0) << "the window was never painted";
  struct Row {
    const char* name;
    bool blinkActive;  // a hand has started: the blink step runs every 400 ms from then on
  } rows[] = {{"seated before a hand", false}, {"between hands", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    client.loop.BlinkActive = row.blinkActive;
    run(8);  // the blink step has shown the chat button's normal picture once
    counter.paints = 0;
    // 40 ticks are 2 s: five blink steps and one full bubble period.
    run(40);
    EXPECT_EQ(counter.paints, 0);
  }
  // A step that changes what shows still repaints: the chat button's second blink step shows
  // its other picture.
  client.connection.ChatBlinkCount = 2;
  // Two blink steps: count 2 gives the normal picture, already shown, and count 1 the other one,
  // which has to paint.
  run(16);
  EXPECT_EQ(form.AnNiu(1).PictureId(), client.display.ButtonPictures[3]);
  EXPECT_GT(counter.paints, 0);
}

// Between hands the tick sleeps, yet what its blink and bubble steps keep is put back within their
// periods as before: the last discard shown, the chat button's normal picture, the bubble hidden.
TEST_F(MainLoopStepsTest, WhatTheBlinkAndBubbleStepsKeepIsPutBackByTheSleepingTick) {
  client.loop.BlinkActive = true;
  client.results.BubbleVisible = -1;
  client.results.BubbleIndex = 1;
  client.table.LastTileImage = 40;
  form.MJ_Image(40).SetVisible(true);
  // Two seconds cover the longest period, the bubble's 40 ticks, so the loop has settled before
  // its fires are counted.
  Tick(40);
  const int fires = fake.clock.Fires(&client.loop.TimerBong);
  Tick(200);
  EXPECT_EQ(fake.clock.Fires(&client.loop.TimerBong), fires) << "asleep: nothing to put back";

  // The tile is hidden without telling the loop, and the step still has to notice within one
  // period: 8 ticks for tile and chat button, 40 for the bubble and the words.
  form.MJ_Image(40).SetVisible(false);
  Tick(8);
  EXPECT_TRUE(form.MJ_Image(40).Visible());
  ShowChatButtonPicture(client, 3);
  Tick(8);
  EXPECT_EQ(form.AnNiu(1).PictureId(), client.display.ButtonPictures[2]);
  form.Speak(1).SetVisible(true);
  Tick(40);
  EXPECT_FALSE(form.Speak(1).Visible());
  form.Words->SetVisible(true);
  Tick(40);
  EXPECT_FALSE(form.Words->Visible());
}

TEST_F(MainLoopStepsTest, TurnCountdownStepsOnceASecondAndActsOnlyWhileWaiting) {
  client.hand.TableInputEnabled = -1;
  client.loop.TurnCountdownActive = true;
  client.loop.Countdown = 7;
  client.loop.TurnTimeout = 8;
  Tick();  // the previous step was long ago: the first decrease comes at once
  EXPECT_EQ(form.Number->Caption(), "6");
  EXPECT_EQ(form.Number->ForeColor(), QColor(0, 255, 0));
  // A step needs a full second since the last one: 19 ticks are 950 ms and change nothing, the
  // twentieth completes it.
  Tick(19);
  EXPECT_EQ(client.loop.Countdown, 6);
  Tick();
  EXPECT_EQ(client.loop.Countdown, 5);
  EXPECT_EQ(form.Number->ForeColor(), QColor(255, 0, 0));

  client.loop.Countdown = 0;
  client.input.State = InputActing;
  // Two more steps pass at zero; while the player acts they must leave the countdown armed.
  Tick(40);
  EXPECT_TRUE(client.loop.TurnCountdownActive) << "no time-out while the player acts";
  EXPECT_EQ(client.loop.IdleTimeouts, 0);

  client.input.State = InputWaiting;
  // The next step finds the player waiting. The time-out disarms the countdown, reloads it from
  // TurnTimeout, counts one idle time-out and hides the number.
  Tick(20);
  EXPECT_EQ(client.input.State, InputTimedOut);
  EXPECT_FALSE(client.loop.TurnCountdownActive);
  EXPECT_EQ(client.loop.Countdown, 8);
  EXPECT_EQ(client.loop.IdleTimeouts, 1);
  EXPECT_FALSE(form.Number->Visible());
}

TEST_F(MainLoopStepsTest, ReadyCountdownAtZeroReadiesEvenWhenTheTableIsPrepared) {
  client.hand.TableInputEnabled = -1;
  client.loop.ReadyCountdownActive = true;
  client.loop.Countdown = 1;
  client.loop.TablePrepared = -1;
  client.table.SeatTable[0].SeatBit = 4;
  // A table reset sets this latch to -1, so finding it still 0 afterwards proves that no reset
  // ran.
  client.input.ButtonLatch[2] = 0;
  // 1250 ms cover the step that takes 1 to 0 and another one a second later.
  Tick(25);
  EXPECT_FALSE(client.loop.ReadyCountdownActive);
  EXPECT_EQ(client.input.ButtonLatch[2], 0) << "a prepared table is not cleared again";
  ASSERT_EQ(SendQueuedBytes(client), kPacketSize);
  const uint8_t* ready = &client.connection.SendRing[0];
  EXPECT_EQ(ready[3], 16);
  EXPECT_EQ(ready[6], 4);
  // Parameters take two bytes each from byte 8, high byte first, so the low byte of Params[3] is
  // byte 15.
  EXPECT_EQ(ready[15], 1);
}

TEST_F(MainLoopStepsTest, ReadyCountdownAtZeroStartsASeatChangeThatWaitsForTheReady) {
  struct Row {
    int16_t onReady;
    bool changes;
  } rows[] = {{-1, true}, {0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.onReady);
    // Puts this row's packet at SendRing[0] and keeps the first row's packet out of the byte
    // count.
    ResetRings(client);
    client.hand.TableInputEnabled = -1;
    client.loop.ReadyCountdownActive = true;
    client.loop.ReadyStepTime = -1e9;  // the previous step was long ago
    client.loop.Countdown = 0;
    client.loop.TablePrepared = -1;
    for (int k = 0; k < 4; ++k) client.table.SeatTable[k].SeatBit = static_cast<uint8_t>(1 << k);
    client.seating.SeatChangePending = -1;
    client.seating.SeatChangeOnReady = row.onReady;
    client.loop.ShuffleCaptions = {"a", "b", "c", "d"};
    // The shuffle fields start on values other than those a seat change sets, such as index 2
    // against 0 and interval 1000 against 300, so a change can be told from a leftover.
    client.loop.ShuffleIndex = 2;
    client.loop.ShuffleShown = 0;
    client.loop.TimerShuffle.SetEnabled(false);
    client.loop.TimerShuffle.SetInterval(1000);
    form.LblShuffle->SetVisible(false);
    form.LblShuffle->SetCaption(QString());
    Tick();
    ASSERT_EQ(SendQueuedBytes(client), kPacketSize);
    // The ready has to be built before the seat change clears the seat bits: the packet carries 1
    // although the first row's table holds 0 by now.
    EXPECT_EQ(client.connection.SendRing[6], 1) << "the ready packet carries the seat held until now";
    EXPECT_EQ(client.table.SeatTable[0].SeatBit, row.changes ? 0 : 1);
    EXPECT_EQ(client.table.SeatTable[3].SeatBit, row.changes ? 0 : 8);
    EXPECT_EQ(client.loop.TimerShuffle.Enabled(), row.changes);
    EXPECT_EQ(client.loop.TimerShuffle.Interval(), row.changes ? 300 : 1000);
    EXPECT_EQ(form.LblShuffle->Visible(), row.changes);
    EXPECT_EQ(form.LblShuffle->Caption(), row.changes ? "a" : "");
    EXPECT_EQ(client.loop.ShuffleShown, row.changes ? -1 : 0);
    EXPECT_EQ(client.loop.ShuffleIndex, row.changes ? 0 : 2);
    EXPECT_EQ(client.seating.SeatChangePending, row.changes ? 0 : -1);
  }
}

TEST_F(MainLoopStepsTest, BubblesHideTwoSecondsAfterTheyAppearAndTheShuffleCaptionsCycle) {
  client.results.BubbleVisible = -1;
  client.results.BubbleIndex = 1;
  client.loop.BubbleTicks = 0;
  form.Speak(1).SetVisible(true);
  form.Words->SetVisible(true);
  // 39 ticks are 1950 ms; the fortieth completes the 2 s and hides bubble and words together.
  Tick(39);
  EXPECT_TRUE(form.Speak(1).Visible());
  Tick();
  EXPECT_FALSE(form.Speak(1).Visible());
  EXPECT_FALSE(form.Words->Visible());

  for (int i = 0; i < 4; ++i) client.loop.ShuffleCaptions[i] = QString::number(i);
  client.loop.TimerShuffle.SetInterval(300);
  client.loop.TimerShuffle.SetEnabled(true);
  QStringList captions;
  // Four captions and five fires, so the last one wraps round to the first caption.
  for (int i = 0; i < 5; ++i) {
    fake.clock.Advance(300);
    captions << form.LblShuffle->Caption();
  }
  EXPECT_EQ(captions, (QStringList{"0", "1", "2", "3", "0"}));
}

}  // namespace
