#pragma once
// The web panels on a browser engine: one view per panel inside its forms::Host, on a private
// in-memory profile. Only http and https pages load; pop-ups, downloads, permission requests and
// the context menu are refused.

#include <QObject>
#include <array>

#include "forms/controls.h"
#include "platform/web_panels.h"

class QWebEngineProfile;
class QWebEngineView;

namespace forms {

class WebPanelViews final : public QObject, public platform::WebPanels {
 public:
  // Before the application object: the engine's sandbox cannot run as root.
  static void PrepareEngine();
  WebPanelViews(Host& notice, Host& seatChange);
  ~WebPanelViews() override;
  void Navigate(platform::WebPanel panel, const QUrl& address) override;
  QWebEngineView* View(platform::WebPanel panel) const;

 private:
  void Failed(platform::WebPanel panel);
  QWebEngineProfile* profile_;
  std::array<QWebEngineView*, 2> views_{};
};

}  // namespace forms
