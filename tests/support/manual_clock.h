#pragma once
#include <QList>

#include "platform/clock.h"

namespace testing_support {

// A clock that moves only when told. Advance() fires every due timer in time order; a pass of
// ProcessPendingEvents() handles Qt's pending events and then moves time on by IdleStepMs, so that
// WaitSeconds and other waits finish without real sleeping.
class ManualClock final : public platform::Clock {
 public:
  qint64 NowMs() const override { return now_; }
  void SleepMs(qint64 ms) override;
  void ProcessPendingEvents() override;
  void Arm(platform::TimerControl* timer) override;
  void Disarm(platform::TimerControl* timer) override;
  QTime TimeOfDay() const override { return time_of_day_; }
  void SetTimeOfDay(QTime time) { time_of_day_ = time; }

  // Moves time forward by ms, firing due timers on the way (each at its own due time).
  void Advance(qint64 ms);
  // Advance in steps of step_ms, handling Qt events between the steps (sockets, posted events).
  void Run(qint64 ms, qint64 step_ms = 10);
  void SetIdleStepMs(qint64 ms) { idle_step_ = ms; }
  qint64 SleptMs() const { return slept_; }
  bool IsArmed(const platform::TimerControl* timer) const;

 private:
  struct Armed {
    platform::TimerControl* timer;
    qint64 due;
  };
  void FireDue(qint64 until);
  qint64 now_ = 1'000'000;
  qint64 idle_step_ = 1;
  qint64 slept_ = 0;
  QList<Armed> armed_;
  int depth_ = 0;
  QTime time_of_day_{12, 0, 0};
};

}  // namespace testing_support
