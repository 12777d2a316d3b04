/*
 * Keeps simulated time and a list of armed timers, and fires them from Advance, which
 * ProcessPendingEvents and Run both go through. SleepMs moves time without firing anything, so
 * timers that fell due meanwhile wait for the next Advance.
 */
#include "manual_clock.h"

#include <QCoreApplication>

namespace testing_support {

void ManualClock::SleepMs(qint64 ms) {
  if (onSleep) onSleep(ms);
  now_ += ms;
  slept_ += ms;
}

void ManualClock::ProcessPendingEvents() {
  if (onEvents) onEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  WakeSleepers();
  Advance(idle_step_);
}

void ManualClock::Arm(platform::TimerControl* timer) {
  Disarm(timer);
  armed_.append({timer, now_ + timer->Interval(), false});
}

void ManualClock::ArmOnce(platform::TimerControl* timer, qint64 dueMs) {
  Disarm(timer);
  armed_.append({timer, dueMs, true});
}

void ManualClock::Disarm(platform::TimerControl* timer) {
  for (int i = 0; i < armed_.size(); ++i)
    if (armed_[i].timer == timer) {
      armed_.removeAt(i);
      return;
    }
}

bool ManualClock::IsArmed(const platform::TimerControl* timer) const {
  for (const Armed& a : armed_)
    if (a.timer == timer) return true;
  return false;
}

void ManualClock::FireDue(qint64 until) {
  for (;;) {
    int best = -1;
    // The strict comparison lets the timer armed earlier in the list win when two are due at the
    // same time.
    for (int i = 0; i < armed_.size(); ++i)
      if (armed_[i].due <= until && (best < 0 || armed_[i].due < armed_[best].due)) best = i;
    if (best < 0) return;
    platform::TimerControl* timer = armed_[best].timer;
    // A timer left overdue by a sleep fires at the present time; the clock is not set back to its
    // due time.
    if (armed_[best].due > now_) now_ = armed_[best].due;
    // Done before Fire, so that a handler's own Arm or Disarm has the last word. A timer of
    // interval 10 armed at 1000 fires at 1010 and 1020 during Advance(25).
    if (armed_[best].once)
      armed_.removeAt(best);
    else
      armed_[best].due = now_ + timer->Interval();
    const bool outer = in_fire_;
    in_fire_ = true;
    CatchUpSleepers();
    ++fires_[timer];
    timer->Fire();  // may disarm, re-arm or wait (nested Advance) inside
    WakeSleepers();
    in_fire_ = outer;
  }
}

void ManualClock::Advance(qint64 ms) {
  const qint64 target = now_ + ms;
  const bool outer = in_fire_;
  // An Advance called inside a handler is a wait, so ticks count through now_ again until the
  // outer value returns.
  in_fire_ = false;
  WakeSleepers();
  ++depth_;
  FireDue(target);
  --depth_;
  // A handler that waited may already have carried time past the target.
  if (now_ < target) now_ = target;
  CatchUpSleepers();
  in_fire_ = outer;
}

void ManualClock::Run(qint64 ms, qint64 step_ms) {
  const qint64 target = now_ + ms;
  while (now_ < target) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    WakeSleepers();
    Advance(std::min(step_ms, target - now_));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace testing_support
