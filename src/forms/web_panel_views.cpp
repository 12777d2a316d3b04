#include "forms/web_panel_views.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtDebug>

namespace forms {

namespace {

bool IsWebPage(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// A page that goes only to http and https addresses and opens no windows.
class PanelPage final : public QWebEnginePage {
 public:
  PanelPage(QWebEngineProfile* profile, QObject* parent, std::function<void()> refused)
      : QWebEnginePage(profile, parent), refused_(std::move(refused)) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) { setFeaturePermission(origin, feature, PermissionDeniedByUser); });
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (IsWebPage(url)) return true;
    qWarning("web panel: a navigation to a page that is no http or https address is refused");
    refused_();
    return false;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  std::function<void()> refused_;
};

size_t Slot(platform::WebPanel panel) { return panel == platform::WebPanel::Notice ? 0 : 1; }

}  // namespace

void WebPanelViews::PrepareEngine() {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

WebPanelViews::WebPanelViews(Host& notice, Host& seatChange) : profile_(new QWebEngineProfile(this)) {
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  connect(profile_, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* download) {
    download->cancel();
    for (platform::WebPanel panel : {platform::WebPanel::Notice, platform::WebPanel::SeatChange})
      if (View(panel)->page() == download->page()) Failed(panel);
  });
  const std::array<Host*, 2> hosts = {&notice, &seatChange};
  for (platform::WebPanel panel : {platform::WebPanel::Notice, platform::WebPanel::SeatChange}) {
    auto* view = new QWebEngineView();
    view->setPage(new PanelPage(profile_, view, [this, panel] { Failed(panel); }));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->page()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(view->page(), &QWebEnginePage::loadingChanged, this, [this, panel](const QWebEngineLoadingInfo& info) {
      if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && DocumentComplete) DocumentComplete(panel);
      if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) Failed(panel);
    });
    hosts[Slot(panel)]->SetContent(view);
    views_[Slot(panel)] = view;
  }
}

WebPanelViews::~WebPanelViews() {
  // The views' pages use the profile, so they go first.
  for (QWebEngineView*& view : views_) {
    delete view->page();
    view = nullptr;
  }
}

QWebEngineView* WebPanelViews::View(platform::WebPanel panel) const { return views_[Slot(panel)]; }

void WebPanelViews::Navigate(platform::WebPanel panel, const QUrl& address) {
  if (!IsWebPage(address)) {
    qWarning("web panel: an address that is no http or https page is not loaded");
    Failed(panel);
    return;
  }
  View(panel)->load(address);
}

void WebPanelViews::Failed(platform::WebPanel panel) {
  if (NavigateError) NavigateError(panel);
}

}  // namespace forms
