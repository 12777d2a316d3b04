#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QThread>
#include <QUrl>
#include <QtDebug>

namespace platform {

namespace {

// Qt's own words when the desktop has no handler for the address, held back for one line of ours.
QtMessageHandler previousHandler = nullptr;
Qt::HANDLE openingThread = nullptr;

void HoldOpenerWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && QThread::currentThreadId() == openingThread) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

bool RealShellOpen::OpenAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  // Only web pages: a file, share or script address is never handed to the desktop.
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
    qWarning("an address that is no http or https page is not opened");
    return false;
  }
  openingThread = QThread::currentThreadId();
  previousHandler = qInstallMessageHandler(&HoldOpenerWarnings);
  const bool opened = QDesktopServices::openUrl(url);
  qInstallMessageHandler(previousHandler);
  openingThread = nullptr;
  if (!opened) qWarning("no web browser could open %s", qPrintable(url.toString()));
  return opened;
}

}  // namespace platform
