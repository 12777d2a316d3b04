#pragma once
// Time for the whole client: a monotonic millisecond clock, the two kinds of pause and the timer
// controls. Production runs on real time; tests drive a manual clock (tests/support) so that no test
// sleeps and every countdown, animation and wait runs in milliseconds.

#include <QList>
#include <QObject>
#include <QTime>
#include <QtGlobal>
#include <functional>
#include <memory>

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

  // Used by TimerControl only: (re)arms a timer to tick every Interval ms from now, arms it for one
  // tick at dueMs, or disarms it.
  virtual void Arm(TimerControl* timer) = 0;
  virtual void ArmOnce(TimerControl* timer, qint64 dueMs) = 0;
  virtual void Disarm(TimerControl* timer) = 0;
  // Used by TimerControl's destructor: the timer is gone for good.
  virtual void Forget(TimerControl* timer) { Disarm(timer); }

  // Used by TimerControl only: a timer that sleeps over ticks its handler has nothing to do in.
  // (A clock that only wraps another hands these on with Arm and Disarm.)
  virtual void AddSleeper(TimerControl* timer);
  virtual void RemoveSleeper(TimerControl* timer);
  // A sleeping timer's ticks due up to this time count as run before the handler now running. A
  // clock that fires another timer due at the same moment as such a tick puts the tick after it.
  virtual qint64 TicksCountedThroughMs() const { return NowMs(); }

  // A wait hands control to the event loop, where a frame or a click could run a whole handler in
  // the middle of the one that waits. WaitWhile counts how deep the waits nest...
  void EnterWait() { ++wait_depth_; }
  void LeaveWait();
  int WaitDepth() const { return wait_depth_; }
  // ...and such work goes through here: it runs at once while no wait runs, else it is queued, in
  // order, and runs at the event loop's next turn after the outermost wait has returned.
  void AfterWaits(std::function<void()> work);

 protected:
  bool HasSleepers() const { return !sleepers_.isEmpty(); }
  // The clocks call this before any handler runs at a later time, so that each sleeping timer
  // counts the ticks it slept through before anything else sees its handler's state...
  void CatchUpSleepers();
  // ...and this after handlers have run: a sleeper whose handler has work again ticks next.
  void WakeSleepers();

 private:
  void PostQueuedWork();
  void RunQueuedWork();
  QList<TimerControl*> sleepers_;
  int wait_depth_ = 0;
  QList<std::function<void()>> queued_work_;
  bool queued_work_posted_ = false;
  // The receiver of the posted turn; gone with the clock, and with it a turn still pending.
  std::unique_ptr<QObject> turn_;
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
  // Lets the timer sleep while its handler has nothing to do but count. Whenever it is armed it asks
  // `ticks_until_work` in how many intervals from the last one its first useful tick lies (1: the
  // next) and ticks no earlier; the clock asks again after other handlers have run, and the timer
  // wakes for its next interval when the answer comes sooner. The ticks it sleeps through go to
  // `skip` (their number) before anything else runs after them, so its handler can count them as if
  // each had run. The ticks keep their times: the n-th after arming comes n intervals later.
  void SetSleep(std::function<qint64()> ticks_until_work, std::function<void(qint64)> skip);

  // Called by the clock when the interval has passed.
  void Fire();
  bool Armed() const { return enabled_ && interval_ > 0; }
  // Called by the clock for a sleeping timer: counts the ticks slept through up to now; wakes the
  // timer for its next interval when its handler has work.
  void CatchUp();
  void Recheck();

  // The longest sleep, so that a clock's timer never takes an interval beyond its range.
  static constexpr qint64 kLongestSleepMs = 3'600'000;

 private:
  void Rearm();
  void Schedule(qint64 ticks);
  void StopSleeping();
  Clock& clock_;
  std::function<void()> tick_;
  std::function<qint64()> ticks_until_work_;
  std::function<void(qint64)> skip_;
  int interval_ = 0;
  bool enabled_ = false;
  // For a timer that may sleep: its ticks fall at origin_ + k * interval_; due_ is the k of the next
  // one that fires, counted_ the last k handed to skip_ (or fired).
  qint64 origin_ = 0;
  qint64 due_ = 0;
  qint64 counted_ = 0;
  quint64 arms_ = 0;
  bool sleeping_ = false;
};

// Blocks for the given seconds, to the nearest millisecond.
void SleepSeconds(Clock& clock, float seconds);
// Handles pending events over and over while going_on() holds (asked before each pass), counted as a
// wait. Every loop over ProcessPendingEvents goes through here.
void WaitWhile(Clock& clock, const std::function<bool()>& going_on);
// Handles pending events over and over until more than the given time has passed.
void WaitSeconds(Clock& clock, float seconds);

}  // namespace platform
