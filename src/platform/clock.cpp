/*
 * Runs timers that can sleep through ticks without work, and waits that keep handling events. A
 * timer with a ticks_until_work_ function arms one wake-up for the tick where work is due and
 * reports the ticks before it in bulk through skip_. Clock lists the sleepers so that they can be
 * brought up to date or woken early. It also counts nested waits and holds work given to
 * AfterWaits until the outermost has ended.
 */
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

TimerControl::TimerControl(Clock& clock, std::function<void()> tick) : clock_(clock), tick_(std::move(tick)) {}

TimerControl::~TimerControl() {
  StopSleeping();
  clock_.Forget(this);
}

void TimerControl::SetInterval(int ms) {
  // Ticks slept through are counted with the old interval, so this comes before the change.
  CatchUp();
  interval_ = ms < 0 ? 0 : ms;
  Rearm();
}

void TimerControl::SetEnabled(bool on) {
  if (on == enabled_) {
    if (on) Recheck();  // switched on again while it sleeps: on, as it was, for the next tick
    return;
  }
  enabled_ = on;
  Rearm();
}

void TimerControl::SetSleep(std::function<qint64()> ticks_until_work, std::function<void(qint64)> skip) {
  // Ticks already slept through are reported to the old skip function.
  CatchUp();
  ticks_until_work_ = std::move(ticks_until_work);
  skip_ = std::move(skip);
  Rearm();
}

void TimerControl::Rearm() {
  CatchUp();  // the ticks slept through count before the change
  StopSleeping();
  // Tells Fire that the timer was rearmed while its tick function ran.
  ++arms_;
  if (!Armed()) {
    clock_.Disarm(this);
  } else if (!ticks_until_work_) {
    clock_.Arm(this);
  } else {
    origin_ = clock_.NowMs();
    counted_ = 0;
    Schedule(ticks_until_work_());
  }
}

void TimerControl::Schedule(qint64 ticks) {
  // Ticks count from origin_: with counted_ 2 and work in 5 ticks, due_ is 7 unless the longest
  // sleep cuts it short.
  due_ = counted_ + std::clamp<qint64>(ticks, 1, std::max<qint64>(1, kLongestSleepMs / interval_));
  clock_.ArmOnce(this, origin_ + due_ * interval_);
  // Work due on the very next tick leaves nothing to skip, so the timer is not listed as a
  // sleeper.
  if (due_ > counted_ + 1 && !sleeping_) {
    sleeping_ = true;
    clock_.AddSleeper(this);
  }
}

void TimerControl::StopSleeping() {
  if (!sleeping_) return;
  sleeping_ = false;
  clock_.RemoveSleeper(this);
}

void TimerControl::CatchUp() {
  if (!sleeping_) return;
  const qint64 through = clock_.TicksCountedThroughMs() - origin_;
  // The tick at due_ belongs to Fire, hence the cap: at interval 100, 350 ms and due_ 3, passed is
  // 2, not 3.
  const qint64 passed = std::min(through < 0 ? 0 : through / interval_, due_ - 1);
  if (passed <= counted_) return;
  const qint64 n = passed - counted_;
  // Set before skip_ runs, so that a CatchUp from inside it does not report the same ticks again.
  counted_ = passed;
  if (skip_) skip_(n);
}

void TimerControl::Recheck() {
  if (!sleeping_ || !ticks_until_work_) return;
  CatchUp();
  const qint64 ticks = ticks_until_work_();
  // Only an earlier wake-up replaces the planned one; for later work, Fire asks again after its
  // tick.
  if (counted_ + ticks < due_) Schedule(ticks);
}

void TimerControl::Fire() {
  if (!Armed()) return;
  if (!ticks_until_work_) {
    if (tick_) tick_();
    return;
  }
  if (sleeping_) {
    // The tick at due_ runs as tick_ below, so with counted_ 2 and due_ 7 skip_ gets 4.
    if (due_ - 1 > counted_ && skip_) skip_(due_ - 1 - counted_);
    StopSleeping();
  }
  // Taken before tick_, so the time it spends does not delay the ticks that follow.
  const qint64 at = clock_.NowMs();
  const quint64 arms = arms_;
  if (tick_) tick_();
  if (Armed() && arms == arms_) {  // the tick left its timer as it was: the ticks go on from this one
    origin_ = at;
    counted_ = 0;
    Schedule(ticks_until_work_());
  }
}

void Clock::AddSleeper(TimerControl* timer) {
  if (!sleepers_.contains(timer)) sleepers_.append(timer);
}

void Clock::RemoveSleeper(TimerControl* timer) { sleepers_.removeOne(timer); }

void Clock::CatchUpSleepers() {
  // A copy is walked because skip_ may change the list; the check passes over timers removed
  // meanwhile.
  const QList<TimerControl*> sleepers = sleepers_;
  for (TimerControl* t : sleepers)
    if (sleepers_.contains(t)) t->CatchUp();
}

void Clock::WakeSleepers() {
  const QList<TimerControl*> sleepers = sleepers_;
  for (TimerControl* t : sleepers)
    if (sleepers_.contains(t)) t->Recheck();
}

void SleepSeconds(Clock& clock, float seconds) {
  const qint64 ms = std::llround(static_cast<double>(seconds) * 1000.0);
  if (ms > 0) clock.SleepMs(ms);
}

void WaitWhile(Clock& clock, const std::function<bool()>& going_on) {
  clock.EnterWait();
  while (going_on()) clock.ProcessPendingEvents();
  clock.LeaveWait();
}

void WaitSeconds(Clock& clock, float seconds) {
  const double wanted_ms = static_cast<double>(seconds) * 1000.0;
  const qint64 start = clock.NowMs();
  WaitWhile(clock, [&] { return !(static_cast<double>(clock.NowMs() - start) > wanted_ms); });
}

void Clock::LeaveWait() {
  if (--wait_depth_ == 0 && !queued_work_.isEmpty()) PostQueuedWork();
}

void Clock::AfterWaits(std::function<void()> work) {
  // Work runs at once only when none is queued, so it cannot overtake earlier work.
  if (wait_depth_ == 0 && queued_work_.isEmpty()) {
    work();
    return;
  }
  queued_work_.append(std::move(work));
  if (wait_depth_ == 0) PostQueuedWork();
}

// Not run from LeaveWait itself: the handler whose wait returned is still running there.
void Clock::PostQueuedWork() {
  // One posted turn is enough, since RunQueuedWork takes all that is queued.
  if (queued_work_posted_) return;
  if (!turn_) turn_ = std::make_unique<QObject>();
  queued_work_posted_ = true;
  QMetaObject::invokeMethod(
      turn_.get(),
      [this] {
        queued_work_posted_ = false;
        RunQueuedWork();
      },
      Qt::QueuedConnection);
}

// A later wait of the same handler may deliver the turn: the work stays queued until it returns.
void Clock::RunQueuedWork() {
  // The depth is checked again before each item, because the work just run may have changed it.
  while (wait_depth_ == 0 && !queued_work_.isEmpty()) {
    std::function<void()> work = queued_work_.takeFirst();
    work();
  }
}

}  // namespace platform
