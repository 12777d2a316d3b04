#pragma once
// Time for the whole client: a monotonic millisecond clock, the two kinds of pause and the timer
// controls. Production runs on real time; tests drive a manual clock (tests/support) so that no test
// sleeps and every countdown, animation and wait runs in milliseconds.

#include <QTime>
#include <QtGlobal>
#include <functional>

namespace platform {

class TimerControl;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since an arbitrary start.
  virtual qint64 NowMs() const = 0;
  // Holds the thread: nothing is painted and no event is handled meanwhile.
  virtual void SleepMs(qint64 ms) = 0;
  // One pass over the pending window, timer and socket events.
  virtual void ProcessPendingEvents() = 0;
  // The local time of day, for the lines that tell when something happened.
  virtual QTime TimeOfDay() const { return QTime::currentTime(); }

  // Used by TimerControl only: (re)arms a timer to tick every Interval ms from now, or disarms it.
  virtual void Arm(TimerControl* timer) = 0;
  virtual void Disarm(TimerControl* timer) = 0;
  // Used by TimerControl's destructor: the timer is gone for good.
  virtual void Forget(TimerControl* timer) { Disarm(timer); }
};

// The form timer control: ticks every Interval milliseconds while Enabled and Interval > 0.
// Switching it on, or changing the interval while on, starts the count again.
class TimerControl {
 public:
  explicit TimerControl(Clock& clock, std::function<void()> tick = {});
  ~TimerControl();
  TimerControl(const TimerControl&) = delete;
  TimerControl& operator=(const TimerControl&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  void SetTick(std::function<void()> tick) { tick_ = std::move(tick); }

  // Called by the clock when the interval has passed.
  void Fire();
  bool Armed() const { return enabled_ && interval_ > 0; }

 private:
  void Rearm();
  Clock& clock_;
  std::function<void()> tick_;
  int interval_ = 0;
  bool enabled_ = false;
};

// Blocks for the given seconds, to the nearest millisecond.
void SleepSeconds(Clock& clock, float seconds);
// Handles pending events over and over until more than the given time has passed.
void WaitSeconds(Clock& clock, float seconds);

}  // namespace platform
