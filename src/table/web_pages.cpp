/*
 * Checks an address string as a web page and hands the resulting QUrl to a panel, or calls the
 * panel's error handler when the check fails.
 */
#include "table/web_pages.h"

#include <QtDebug>

#include "state/client.h"

std::optional<QUrl> WebPageAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  return url;
}

bool NavigateWebPanel(Client& c, platform::WebPanel panel, const QString& address) {
  const std::optional<QUrl> url = WebPageAddress(address);
  if (!url) {
    qWarning("web panel %d: an address that is no http or https page is not loaded", static_cast<int>(panel));
    // The panel's own handler takes it as a failed navigation.
    if (c.platform.web && c.platform.web->NavigateError) c.platform.web->NavigateError(panel);
    return false;
  }
  if (c.platform.web) c.platform.web->Navigate(panel, *url);
  return true;
}
