#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <memory>

#include "platform/clock.h"

class QTimer;

namespace platform {

// Real time on QElapsedTimer; each timer control, once armed, keeps one QTimer of the UI thread, so
// the main loop switching itself off and on every tick makes and deletes no timer object. While a
// timer sleeps, every event of the UI thread first lets it count the ticks it slept through, and a
// check queued behind the event wakes it when the handlers have given it work.
class RealClock final : public Clock {
 public:
  RealClock();
  ~RealClock() override;
  qint64 NowMs() const override;
  void SleepMs(qint64 ms) override;
  void ProcessPendingEvents() override;
  void Arm(TimerControl* timer) override;
  void ArmOnce(TimerControl* timer, qint64 dueMs) override;
  void Disarm(TimerControl* timer) override;
  void Forget(TimerControl* timer) override;

 private:
  class SleeperWatch;
  QTimer* TimerFor(TimerControl* timer);
  void WatchEvents();
  QElapsedTimer elapsed_;
  QHash<TimerControl*, QTimer*> timers_;
  std::unique_ptr<SleeperWatch> watch_;
};

}  // namespace platform
