#include "forms/web_panel_views.h"

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtDebug>
#include <array>
#include <functional>

namespace {

using platform::WebPanel;

bool IsWebPage(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

size_t Slot(WebPanel panel) { return panel == WebPanel::Notice ? 0 : 1; }

// A page that goes only to http and https addresses and opens no windows. Only the main frame's
// navigation decides the panel's fate: a frame inside the page that is refused stays blank alone.
class PanelPage final : public QWebEnginePage {
 public:
  PanelPage(QWebEngineProfile* profile, QObject* parent, std::function<void()> refused)
      : QWebEnginePage(profile, parent), refused_(std::move(refused)) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) { setFeaturePermission(origin, feature, PermissionDeniedByUser); });
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (IsWebPage(url)) return true;
    if (isMainFrame) {
      qWarning("web panel: a navigation to a page that is no http or https address is refused");
      refused_();
    }
    return false;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  // A server page's script messages are no business of the player's terminal.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

 private:
  std::function<void()> refused_;
};

class WebPanelViews final : public QObject, public forms::WebPanelEngine {
 public:
  WebPanelViews();
  ~WebPanelViews() override;
  void Navigate(WebPanel panel, const QUrl& address) override;
  QWidget* View(WebPanel panel) const override { return views_[Slot(panel)]; }

 private:
  void Failed(WebPanel panel) {
    if (NavigateError) NavigateError(panel);
  }
  QWebEngineProfile* profile_;
  // Guarded: the client's hosts own the views once they are placed.
  std::array<QPointer<QWebEngineView>, 2> views_{};
};

WebPanelViews::WebPanelViews() : profile_(new QWebEngineProfile(this)) {
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  connect(profile_, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* download) {
    download->cancel();
    for (WebPanel panel : {WebPanel::Notice, WebPanel::SeatChange})
      if (views_[Slot(panel)] && views_[Slot(panel)]->page() == download->page()) Failed(panel);
  });
  for (WebPanel panel : {WebPanel::Notice, WebPanel::SeatChange}) {
    auto* view = new QWebEngineView();
    view->setPage(new PanelPage(profile_, view, [this, panel] { Failed(panel); }));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    QWebEngineSettings* settings = view->page()->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // A link of a scheme the engine does not know never reaches the desktop's handlers.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    connect(view->page(), &QWebEnginePage::loadingChanged, this, [this, panel](const QWebEngineLoadingInfo& info) {
      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && DocumentComplete) DocumentComplete(panel);
      if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) Failed(panel);
    });
    views_[Slot(panel)] = view;
  }
}

WebPanelViews::~WebPanelViews() {
  // The views' pages use the profile, so they go first; a view its host has not taken goes too.
  for (QPointer<QWebEngineView>& view : views_) {
    if (!view) continue;
    delete view->page();
    if (!view->parent()) delete view.data();
  }
}

void WebPanelViews::Navigate(WebPanel panel, const QUrl& address) {
  if (!IsWebPage(address) || !views_[Slot(panel)]) {
    qWarning("web panel: an address that is no http or https page is not loaded");
    Failed(panel);
    return;
  }
  views_[Slot(panel)]->load(address);
}

}  // namespace

extern "C" Q_DECL_EXPORT forms::WebPanelEngine* CreateWebPanelEngine() {
  return new WebPanelViews();
}
