/*
 * Swaps Qt's process-wide message handler for one that appends warning texts to the living
 * capture, and puts the former handler back on destruction. Qt calls a plain function without an
 * object, so Handle finds the capture through the static pointer in Current.
 */
#pragma once
// Records the qWarning messages issued while it lives (one capture at a time).

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing_support {

class WarningCapture {
 public:
  WarningCapture() : previous_(qInstallMessageHandler(&Handle)) { Current() = this; }
  ~WarningCapture() {
    qInstallMessageHandler(previous_);
    Current() = nullptr;
  }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  bool Contains(const QString& part) const {
    for (const QString& w : warnings)
      if (w.contains(part)) return true;
    return false;
  }
  QStringList warnings;

 private:
  static WarningCapture*& Current() {
    static WarningCapture* current = nullptr;
    return current;
  }
  static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Messages of other types are dropped, not passed on to previous_.
    if (type == QtWarningMsg && Current()) Current()->warnings.append(message);
  }
  QtMessageHandler previous_;
};

}  // namespace testing_support
