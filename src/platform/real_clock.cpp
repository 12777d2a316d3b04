#include "platform/real_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace platform {

// Sees every event of the UI thread before its receiver does.
class RealClock::SleeperWatch final : public QObject {
 public:
  explicit SleeperWatch(RealClock& clock) : clock_(clock) { QCoreApplication::instance()->installEventFilter(this); }
  ~SleeperWatch() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (receiver != this && clock_.HasSleepers()) {
      clock_.CatchUpSleepers();
      if (!check_queued_) {
        check_queued_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
      }
    }
    return QObject::eventFilter(receiver, event);
  }
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    check_queued_ = false;
    clock_.WakeSleepers();
    return true;
  }

 private:
  RealClock& clock_;
  bool check_queued_ = false;
};

RealClock::RealClock() { elapsed_.start(); }

RealClock::~RealClock() {
  watch_.reset();
  for (QTimer* t : std::as_const(timers_)) delete t;
}

qint64 RealClock::NowMs() const { return elapsed_.elapsed(); }

void RealClock::SleepMs(qint64 ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void RealClock::ProcessPendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  WakeSleepers();
  // A wait loops over this; a short nap keeps it from spinning a core while nothing happens.
  QThread::usleep(500);
}

QTimer* RealClock::TimerFor(TimerControl* timer) {
  QTimer*& qt = timers_[timer];
  if (!qt) {
    qt = new QTimer;
    qt->setTimerType(Qt::PreciseTimer);
    QObject::connect(qt, &QTimer::timeout, [timer] { timer->Fire(); });
  }
  return qt;
}

// Made with the first sleeping timer: a client whose timers never sleep filters no events.
void RealClock::WatchEvents() {
  if (!watch_ && QCoreApplication::instance()) watch_ = std::make_unique<SleeperWatch>(*this);
}

void RealClock::Arm(TimerControl* timer) {
  QTimer* qt = TimerFor(timer);
  qt->setSingleShot(false);
  qt->start(timer->Interval());
}

void RealClock::ArmOnce(TimerControl* timer, qint64 dueMs) {
  WatchEvents();
  QTimer* qt = TimerFor(timer);
  qt->setSingleShot(true);
  qt->start(static_cast<int>(std::clamp<qint64>(dueMs - NowMs(), 0, TimerControl::kLongestSleepMs)));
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
