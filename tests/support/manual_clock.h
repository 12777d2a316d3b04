#pragma once
#include <QHash>
#include <QList>
#include <functional>

#include "platform/clock.h"

namespace testing_support {

// A clock that moves only when told. Advance() fires every due timer in time order; a pass of
// ProcessPendingEvents() handles Qt's pending events and then moves time on by IdleStepMs, so that
// WaitSeconds and other waits finish without real sleeping. A sleeping timer counts the ticks it
// slept through whenever time moves, and may wake whenever the test or a handler has had its turn:
// at the start of Advance, after each timer's tick and after each pass over Qt's events.
class ManualClock final : public platform::Clock {
 public:
  qint64 NowMs() const override { return now_; }
  void SleepMs(qint64 ms) override;
  void ProcessPendingEvents() override;
  void Arm(platform::TimerControl* timer) override;
  void ArmOnce(platform::TimerControl* timer, qint64 dueMs) override;
  void Disarm(platform::TimerControl* timer) override;
  qint64 TicksCountedThroughMs() const override { return in_fire_ ? now_ - 1 : now_; }
  QTime TimeOfDay() const override { return time_of_day_; }
  void SetTimeOfDay(QTime time) { time_of_day_ = time; }

  // Moves time forward by ms, firing due timers on the way (each at its own due time).
  void Advance(qint64 ms);
  // Advance in steps of step_ms, handling Qt events between the steps (sockets, posted events).
  void Run(qint64 ms, qint64 step_ms = 10);
  void SetIdleStepMs(qint64 ms) { idle_step_ = ms; }
  qint64 SleptMs() const { return slept_; }
  bool IsArmed(const platform::TimerControl* timer) const;
  // How often the timer has fired on this clock.
  int Fires(const platform::TimerControl* timer) const { return fires_.value(timer); }

  // Looks for a test: run at the start of every blocking sleep (with its length) and of every pass
  // a wait makes over the events, so a test sees the table while a pause holds it.
  std::function<void(qint64)> onSleep;
  std::function<void()> onEvents;

 private:
  struct Armed {
    platform::TimerControl* timer;
    qint64 due;
    bool once;
  };
  void FireDue(qint64 until);
  qint64 now_ = 1'000'000;
  qint64 idle_step_ = 1;
  qint64 slept_ = 0;
  QList<Armed> armed_;
  QHash<const platform::TimerControl*, int> fires_;
  int depth_ = 0;
  bool in_fire_ = false;  // a timer's tick runs: a sleeper's tick due now comes after it
  QTime time_of_day_{12, 0, 0};
};

}  // namespace testing_support
