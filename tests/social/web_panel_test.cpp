// The web panels on the browser engine, offscreen, against an HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QWebEngineView>

#include "dispatch_fixture.h"
#include "forms/web_panel_views.h"
#include "http_server.h"
#include "social/web_panel_events.h"
#include "wait_until.h"

// The engine's own library mismatches new and delete inside itself under the address sanitizer.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

using testing_support::PacketBuilder;
using testing_support::WaitUntil;
using platform::WebPanel;

const QByteArray kPage = "<html><body style='background:#ffd'>notice</body></html>";

struct WebTable : DispatchTable {
  WebTable() : views((forms::WebPanelViews::PrepareEngine(), *form.WebBrowser1), *form.WebBrowser2) {
    InstallWebPanelEvents(client, views);
    const auto loaded = views.DocumentComplete;
    views.DocumentComplete = [this, loaded](WebPanel panel) {
      ++completed;
      loaded(panel);
    };
    fake.platform.web = &views;
    form.setWindowState(Qt::WindowNoState);
    form.show();
    http.Serve("/t", kPage);
    http.Serve("/t.gamead", kPage);
  }
  void Login(const QString& page) {
    Deliver(PacketBuilder(18).Param(0, 3).Param(1, 0x1A).Param(3, 1).Payload(16, page.toLatin1()));
  }
  bool Requested(const QString& path) {
    return WaitUntil([&] { return http.requests.contains(path); }, 20000);
  }
  QPointF NoticeAt() const { return {form.WebBrowser1->Left(), form.WebBrowser1->Top()}; }
  QPointF OverBird() const { return {form.Bird->Left() + 2, form.Bird->Top() + 2}; }
  forms::WebPanelViews views;
  testing_support::HttpServer http;
  int completed = 0;
};

TEST(WebPanels, TheNoticePanelLiesOverBirdOnceItsPageHasLoaded) {
  WebTable t;
  t.Login(t.http.Url("/t"));
  EXPECT_TRUE(t.form.WebBrowser1->Visible()) << "shown at once at its start-up place";
  EXPECT_EQ(t.client.dispatch.SeatChangePage, t.http.Url("/t") + ".gamead");
  ASSERT_TRUE(t.Requested("/t"));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  EXPECT_EQ(t.NoticeAt(), t.OverBird());
  EXPECT_TRUE(t.form.WebBrowser1->Visible());
}

TEST(WebPanels, AfterOneErrorTheNoticePanelStaysHidden) {
  WebTable t;
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const quint16 port = closed.serverPort();
  closed.close();
  t.Login(QStringLiteral("http://127.0.0.1:%1/gone").arg(port));
  ASSERT_TRUE(WaitUntil([&] { return t.client.social.NoticePanelFailed == -1; }, 20000));
  EXPECT_FALSE(t.form.WebBrowser1->Visible());
  t.form.WebBrowser1->Move(0, 0);
  t.views.Navigate(WebPanel::Notice, QUrl(t.http.Url("/t")));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  EXPECT_FALSE(t.form.WebBrowser1->Visible()) << "a later load does not show it again";
  EXPECT_EQ(t.NoticeAt(), QPointF(0, 0));
}

TEST(WebPanels, ARefusedLoginPageIsAFailedNavigation) {
  WebTable t;
  t.Login(QStringLiteral("file:///etc/passwd"));
  EXPECT_EQ(t.client.social.NoticePanelFailed, -1);
  EXPECT_FALSE(t.form.WebBrowser1->Visible());
  EXPECT_TRUE(t.http.requests.isEmpty());
}

TEST(WebPanels, TheSeatChangePageAndNoContextMenu) {
  WebTable t;
  t.Login(t.http.Url("/t"));
  t.Deliver(PacketBuilder(16).Param(1, 1).Param(2, 1).Param(3, 0).Byte(16, 5));
  EXPECT_TRUE(t.form.WebBrowser2->Visible());
  ASSERT_TRUE(t.Requested("/t.gamead"));
  for (WebPanel panel : {WebPanel::Notice, WebPanel::SeatChange}) {
    QWebEngineView* view = t.views.View(panel);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &right);
    WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 300);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST(WebPanels, RefusedAddressesAndDownloadsAreFailedNavigations) {
  WebTable t;
  t.http.Serve("/file.bin", QByteArray(64, 'x'), "application/octet-stream");
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x"}) {
    SCOPED_TRACE(address);
    t.form.WebBrowser2->SetVisible(true);
    t.views.Navigate(WebPanel::SeatChange, QUrl(QString::fromLatin1(address)));
    EXPECT_FALSE(t.form.WebBrowser2->Visible()) << "hidden at once";
  }
  EXPECT_TRUE(t.http.requests.isEmpty());
  t.form.WebBrowser2->SetVisible(true);
  t.views.Navigate(WebPanel::SeatChange, QUrl(t.http.Url("/file.bin")));
  EXPECT_TRUE(WaitUntil([&] { return !t.form.WebBrowser2->Visible(); }, 20000)) << "a download is refused";
  EXPECT_EQ(t.http.requests, QStringList{"/file.bin"});
}

}  // namespace
