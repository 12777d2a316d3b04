#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool RealShellOpen::OpenAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace platform
