#pragma once
// Waits for something that other processes or sockets bring about, handling events meanwhile. It
// blocks on the event loop (no sleep); the timeout only ends a test that would hang.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testing_support {

template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs = 10000) {
  QDeadlineTimer deadline(timeoutMs);
  QTimer wake;  // wakes the blocked event loop at the deadline
  wake.setSingleShot(true);
  wake.start(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace testing_support
