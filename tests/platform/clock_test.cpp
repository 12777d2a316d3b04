#include <gtest/gtest.h>

#include "fake_platform.h"
#include "platform/clock.h"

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
