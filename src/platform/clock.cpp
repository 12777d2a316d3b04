#include "platform/clock.h"

#include <cmath>

namespace platform {

TimerControl::TimerControl(Clock& clock, std::function<void()> tick) : clock_(clock), tick_(std::move(tick)) {}

TimerControl::~TimerControl() { clock_.Forget(this); }

void TimerControl::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  Rearm();
}

void TimerControl::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Rearm();
}

void TimerControl::Rearm() {
  if (Armed())
    clock_.Arm(this);
  else
    clock_.Disarm(this);
}

void TimerControl::Fire() {
  if (Armed() && tick_) tick_();
}

void SleepSeconds(Clock& clock, float seconds) {
  const qint64 ms = std::llround(static_cast<double>(seconds) * 1000.0);
  if (ms > 0) clock.SleepMs(ms);
}

void WaitSeconds(Clock& clock, float seconds) {
  const double wanted_ms = static_cast<double>(seconds) * 1000.0;
  const qint64 start = clock.NowMs();
  while (!(static_cast<double>(clock.NowMs() - start) > wanted_ms)) clock.ProcessPendingEvents();
}

}  // namespace platform
