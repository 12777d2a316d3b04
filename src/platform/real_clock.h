#pragma once
#include <QElapsedTimer>
#include <QHash>

#include "platform/clock.h"

class QTimer;

namespace platform {

// Real time on QElapsedTimer; each timer control, once armed, keeps one QTimer of the UI thread, so
// the main loop switching itself off and on every tick makes and deletes no timer object.
class RealClock final : public Clock {
 public:
  RealClock();
  ~RealClock() override;
  qint64 NowMs() const override;
  void SleepMs(qint64 ms) override;
  void ProcessPendingEvents() override;
  void Arm(TimerControl* timer) override;
  void Disarm(TimerControl* timer) override;
  void Forget(TimerControl* timer) override;

 private:
  QElapsedTimer elapsed_;
  QHash<TimerControl*, QTimer*> timers_;
};

}  // namespace platform
