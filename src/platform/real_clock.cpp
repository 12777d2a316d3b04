#include "platform/real_clock.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform {

RealClock::RealClock() { elapsed_.start(); }

RealClock::~RealClock() {
  for (QTimer* t : std::as_const(timers_)) delete t;
}

qint64 RealClock::NowMs() const { return elapsed_.elapsed(); }

void RealClock::SleepMs(qint64 ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void RealClock::ProcessPendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // A wait loops over this; a short nap keeps it from spinning a core while nothing happens.
  QThread::usleep(500);
}

void RealClock::Arm(TimerControl* timer) {
  QTimer*& qt = timers_[timer];
  if (!qt) {
    qt = new QTimer;
    qt->setTimerType(Qt::PreciseTimer);
    QObject::connect(qt, &QTimer::timeout, [timer] { timer->Fire(); });
  }
  qt->start(timer->Interval());
}

void RealClock::Disarm(TimerControl* timer) {
  auto it = timers_.find(timer);
  if (it != timers_.end()) it.value()->stop();
}

void RealClock::Forget(TimerControl* timer) {
  auto it = timers_.find(timer);
  if (it == timers_.end()) return;
  // A timer control may go from inside its own tick: let Qt delete the QTimer once the tick has returned.
  it.value()->stop();
  it.value()->deleteLater();
  timers_.erase(it);
}

}  // namespace platform
