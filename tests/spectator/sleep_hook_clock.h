#pragma once
// The manual clock with a hook that runs inside every blocking sleep, so a test can look at the
// table while a pause holds the thread.
#include <functional>

#include "support/manual_clock.h"

class SleepHookClock final : public platform::Clock {
 public:
  explicit SleepHookClock(testing_support::ManualClock& inner) : inner_(inner) {}
  qint64 NowMs() const override { return inner_.NowMs(); }
  void SleepMs(qint64 ms) override {
    if (onSleep) onSleep(ms);
    inner_.SleepMs(ms);
  }
  void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
  void Arm(platform::TimerControl* timer) override { inner_.Arm(timer); }
  void ArmOnce(platform::TimerControl* timer, qint64 dueMs) override { inner_.ArmOnce(timer, dueMs); }
  void Disarm(platform::TimerControl* timer) override { inner_.Disarm(timer); }
  void AddSleeper(platform::TimerControl* timer) override { inner_.AddSleeper(timer); }
  void RemoveSleeper(platform::TimerControl* timer) override { inner_.RemoveSleeper(timer); }
  qint64 TicksCountedThroughMs() const override { return inner_.TicksCountedThroughMs(); }
  std::function<void(qint64)> onSleep;

 private:
  testing_support::ManualClock& inner_;
};
