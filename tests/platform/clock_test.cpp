#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include "fake_platform.h"
#include "platform/clock.h"
#include "platform/real_clock.h"

using testing_support::ManualClock;

TEST(TimerControl, TicksEveryIntervalOnlyWhileEnabled) {
  ManualClock clock;
  int ticks = 0;
  platform::TimerControl timer(clock, [&] { ++ticks; });
  timer.SetInterval(50);
  clock.Advance(200);
  EXPECT_EQ(ticks, 0) << "a disabled timer never ticks";
  timer.SetEnabled(true);
  clock.Advance(49);
  EXPECT_EQ(ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(ticks, 1);
  clock.Advance(100);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  clock.Advance(500);
  EXPECT_EQ(ticks, 3);
}

TEST(TimerControl, SwitchingOnAgainRestartsTheCount) {
  ManualClock clock;
  int ticks = 0;
  platform::TimerControl timer(clock, [&] { ++ticks; });
  timer.SetInterval(100);
  timer.SetEnabled(true);
  clock.Advance(90);
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  clock.Advance(90);
  EXPECT_EQ(ticks, 0);
  clock.Advance(10);
  EXPECT_EQ(ticks, 1);
}

TEST(TimerControl, ATickThatSwitchesItsTimerOffAndOnKeepsTheSchedule) {
  ManualClock clock;
  int ticks = 0;
  platform::TimerControl* self = nullptr;
  platform::TimerControl timer(clock, [&] {
    self->SetEnabled(false);
    ++ticks;
    self->SetEnabled(true);
  });
  self = &timer;
  timer.SetInterval(50);
  timer.SetEnabled(true);
  clock.Advance(500);
  EXPECT_EQ(ticks, 10);
}

// A timer that may sleep fires only at the ticks its handler has work for, at the times a plain
// 50 ms timer would, and hands the count of the others on before anything later runs.
TEST(TimerControl, ASleepingTimerFiresOnlyForWorkAndCountsTheTicksBetween) {
  ManualClock clock;
  qint64 workIn = 4, skipped = 0;
  QList<qint64> firedAt, skippedBeforeFire;
  platform::TimerControl timer(clock, [&] {
    firedAt.append(clock.NowMs());
    skippedBeforeFire.append(skipped);
  });
  timer.SetInterval(50);
  timer.SetSleep([&] { return workIn; }, [&](qint64 n) { skipped += n; });
  const qint64 t0 = clock.NowMs();
  timer.SetEnabled(true);
  clock.Advance(400);
  EXPECT_EQ(firedAt, (QList<qint64>{t0 + 200, t0 + 400}));
  EXPECT_EQ(skippedBeforeFire, (QList<qint64>{3, 6}));

  workIn = 1'000'000;
  clock.Advance(130);
  EXPECT_EQ(firedAt.size(), 2);
  EXPECT_EQ(skipped, 8) << "the ticks up to now, counted when time moved";
  workIn = 1;  // work comes between two ticks: the next tick fires, on the old beat
  clock.Advance(30);
  EXPECT_EQ(firedAt.last(), t0 + 550);

  workIn = 1'000'000;  // asked when it was armed: the tick at 600 still fires
  clock.Advance(50);
  EXPECT_EQ(firedAt.last(), t0 + 600);

  // Another timer's handler due at the same moment as a slept tick runs before that tick.
  platform::TimerControl other(clock, [&] { workIn = 1; });
  other.SetInterval(90);  // now 610: due at 700, with the slept tick
  other.SetEnabled(true);
  clock.Advance(100);
  EXPECT_EQ(firedAt.last(), t0 + 700) << "the tick at the handler's time fires after it";
  EXPECT_EQ(skippedBeforeFire.last(), 9);

  // Switched off: no more ticks and no more counting.
  workIn = 1'000'000;
  other.SetEnabled(false);
  clock.Advance(130);
  EXPECT_EQ(skipped, 10);
  timer.SetEnabled(false);
  clock.Advance(500);
  EXPECT_EQ(skipped, 10);
  EXPECT_EQ(firedAt.last(), t0 + 750);
}

TEST(Waits, WaitSecondsHandlesEventsUntilMoreThanTheTimeHasPassed) {
  ManualClock clock;
  int ticks = 0;
  platform::TimerControl timer(clock, [&] { ++ticks; });
  timer.SetInterval(100);
  timer.SetEnabled(true);
  const qint64 start = clock.NowMs();
  platform::WaitSeconds(clock, 0.8f);
  EXPECT_GT(clock.NowMs() - start, 800);
  EXPECT_EQ(ticks, 8) << "timers tick inside the wait";
}

TEST(Waits, SleepSecondsBlocksWithoutTicks) {
  ManualClock clock;
  int ticks = 0;
  platform::TimerControl timer(clock, [&] { ++ticks; });
  timer.SetInterval(100);
  timer.SetEnabled(true);
  platform::SleepSeconds(clock, 0.4004f);
  EXPECT_EQ(clock.SleptMs(), 400);
  EXPECT_EQ(ticks, 0);
}

// Work that comes while a handler waits (in a wait nested in that wait too) runs after the handler
// has ended, at the next turn, in the order it came; later work queues behind it.
TEST(Waits, WorkDuringAWaitRunsInOrderAfterTheHandlerThatWaited) {
  ManualClock clock;
  QStringList log;
  auto note = [&](const char* what) { return [&log, what] { log << what; }; };
  platform::TimerControl timer(clock, [&] {
    timer.SetEnabled(false);
    log << "handler";
    platform::WaitSeconds(clock, 0.01f);
    log << "between its waits";
    platform::WaitSeconds(clock, 0.01f);
    log << "handler ends";
  });
  int passes = 0;
  clock.onEvents = [&] {
    ++passes;
    if (passes == 1) clock.AfterWaits(note("first"));
    if (passes == 2) platform::WaitSeconds(clock, 0.003f);  // another handler's wait, inside this one
    if (passes == 3) clock.AfterWaits(note("second"));
  };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  clock.Advance(10);
  clock.onEvents = {};
  EXPECT_EQ(log, QStringList({"handler", "between its waits", "handler ends"}));
  clock.AfterWaits(note("third"));
  EXPECT_EQ(log.size(), 3) << "behind the queued work";
  clock.Run(10);
  EXPECT_EQ(log, QStringList({"handler", "between its waits", "handler ends", "first", "second", "third"}));
  clock.AfterWaits(note("at once"));
  EXPECT_EQ(log.last(), "at once") << "no wait runs, nothing queued";
  EXPECT_EQ(clock.WaitDepth(), 0);
}

// The same on real time: work queued from an event inside the wait runs at the event loop's next
// turn, not inside the wait nor before the code after it.
TEST(Waits, OnRealTimeWorkDuringAWaitRunsAtTheNextTurn) {
  platform::RealClock clock;
  QStringList log;
  QTimer::singleShot(0, [&] { clock.AfterWaits([&] { log << "queued"; }); });
  platform::WaitSeconds(clock, 0.02f);
  log << "after the wait";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log, QStringList({"after the wait", "queued"}));
}
