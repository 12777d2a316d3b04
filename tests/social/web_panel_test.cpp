// The web panels on the browser engine's module, offscreen, against an HTTP server on 127.0.0.1.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>

#include "dispatch_fixture.h"
#include "forms/web_panel_module.h"
#include "http_server.h"
#include "social/web_panel_events.h"
#include "wait_until.h"
#include "warning_capture.h"

// The engine's own library mismatches new and delete inside itself under the address sanitizer.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

using testing_support::PacketBuilder;
using testing_support::WaitUntil;
using platform::WebPanel;

const QByteArray kPage = "<html><body style='background:#ffd'>notice</body></html>";

// A dispatch table with real web panels and a local HTTP server. A delivered packet makes the
// client navigate a panel through views; the engine fetches the page from http, and
// DocumentComplete raises completed, which tests wait on.
struct WebTable : DispatchTable {
  // The comma expression makes PrepareEngine() run before views is constructed; the form it uses
  // already exists, since it belongs to the base.
  explicit WebTable(const QString& module = QStringLiteral(WEB_PANEL_MODULE))
      : views((forms::WebPanelModule::PrepareEngine(), *form.WebBrowser1), *form.WebBrowser2, module) {
    InstallWebPanelEvents(client, views);
    // Taken after InstallWebPanelEvents(), so the wrapper counts a completion and still passes it
    // to the client's handler, which places the notice panel.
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
    // The page address travels in payload 16; an empty one makes a login answer without a page.
    Deliver(PacketBuilder(18).Param(0, 3).Param(1, 0x1A).Param(3, 1).Payload(16, page.toLatin1()));
  }
  void AnnounceSeatChange() { Deliver(PacketBuilder(16).Param(1, 1).Param(2, 1).Param(3, 0).Byte(16, 5)); }
  bool Requested(const QString& path) {
    return WaitUntil([&] { return http.requests.contains(path); }, 20000);
  }
  QPointF NoticeAt() const { return {form.WebBrowser1->Left(), form.WebBrowser1->Top()}; }
  QPointF OverBird() const { return {form.Bird->Left() + 2, form.Bird->Top() + 2}; }
  // Where the panel's page is on the screen: nothing while it is not shown.
  QRect PageOnScreen(WebPanel panel) const {
    QWidget* view = views.View(panel);
    // The view sits in a top-level window of its own, so its geometry is in screen coordinates and
    // compares directly with HostOnScreen(). The null check comes first because a panel has no
    // view before its first navigation.
    return view && view->window()->isVisible() ? view->window()->geometry() : QRect();
  }
  QRect HostOnScreen(const forms::Host& host) const { return {host.mapToGlobal(QPoint(0, 0)), host.size()}; }
  forms::WebPanelModule views;
  testing_support::HttpServer http;
  int completed = 0;
};

bool EngineMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  // The kernel lists mapped libraries by path here, so the name shows up once the engine is
  // loaded.
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Children of this process running the engine's helper program.
int EngineHelpers() {
  int helpers = 0;
  const QByteArray self = QByteArray::number(getpid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // A stat line reads "812 (name) S 640 ..." and the name may itself hold spaces or brackets, so
    // the split starts after the last ')'. That leaves S in fields[0] and the parent, 640, in
    // fields[1].
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[1] == self && line.contains("QtWebEngine")) ++helpers;
  }
  return helpers;
}

// Counts the native window's destruction: a window made again shows as one.
struct SurfaceWatch : QObject {
  int destroyed = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
      ++destroyed;
    // False lets the event go on to the window; this only watches.
    return false;
  }
};

// First in the file: the engine stays loaded once a test has navigated.
TEST(WebPanels, TheEngineIsLoadedByTheFirstNavigationIntoTheWindowAsItIs) {
  WebTable t;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.form));
  t.Login(QString());
  EXPECT_FALSE(EngineMapped()) << "a login answer with no page loads no engine";
  EXPECT_EQ(EngineHelpers(), 0);
  EXPECT_EQ(t.views.View(WebPanel::Notice), nullptr);
  // Noted before the first navigation, so that the id, like the destruction count, can show
  // whether adding the view rebuilt the window.
  const WId window = t.form.winId();
  SurfaceWatch watch;
  t.form.windowHandle()->installEventFilter(&watch);

  t.views.Navigate(WebPanel::Notice, QUrl(t.http.Url("/t")));
  ASSERT_TRUE(t.Requested("/t"));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  EXPECT_TRUE(EngineMapped());
  EXPECT_GT(EngineHelpers(), 0) << "the helper is seen where it runs";
  EXPECT_EQ(t.PageOnScreen(WebPanel::Notice), t.HostOnScreen(*t.form.WebBrowser1));
  EXPECT_EQ(t.views.View(WebPanel::Notice)->window()->windowHandle()->transientParent(), t.form.windowHandle());
  EXPECT_EQ(t.form.winId(), window) << "the table window is not made again for the view";
  EXPECT_EQ(watch.destroyed, 0);
}

TEST(WebPanels, TheNoticePanelLiesOverBirdOnceItsPageHasLoaded) {
  WebTable t;
  t.Login(t.http.Url("/t"));
  EXPECT_TRUE(t.form.WebBrowser1->Visible()) << "shown at once at its start-up place";
  // The client derives the second address from the login page: "/t" gives "/t.gamead", the other
  // path the server answers.
  EXPECT_EQ(t.client.seating.SeatChangePage, t.http.Url("/t") + ".gamead");
  ASSERT_TRUE(t.Requested("/t"));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  EXPECT_EQ(t.NoticeAt(), t.OverBird());
  EXPECT_TRUE(t.form.WebBrowser1->Visible());
  EXPECT_EQ(t.PageOnScreen(WebPanel::Notice), t.HostOnScreen(*t.form.WebBrowser1)) << "the page follows its panel";
  t.form.move(t.form.pos() + QPoint(30, 20));
  EXPECT_EQ(t.PageOnScreen(WebPanel::Notice), t.HostOnScreen(*t.form.WebBrowser1)) << "and the table";
  t.form.showMinimized();
  EXPECT_EQ(t.PageOnScreen(WebPanel::Notice), QRect());
}

TEST(WebPanels, AFrameTheEngineRefusesLeavesTheNoticePanelUp) {
  WebTable t;
  // The page itself loads; just its two inner frames have addresses that are refused, and that
  // must not count as a failure of the panel.
  t.http.Serve("/framed", "<html><body><iframe src='data:text/html,x'></iframe>"
                          "<iframe src='file:///etc/passwd'></iframe></body></html>");
  t.Login(t.http.Url("/framed"));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  EXPECT_EQ(t.client.social.NoticePanelFailed, 0);
  EXPECT_TRUE(t.form.WebBrowser1->Visible());
  EXPECT_EQ(t.NoticeAt(), t.OverBird());
}

TEST(WebPanels, AfterOneErrorTheNoticePanelStaysHidden) {
  WebTable t;
  // Listening on port 0 gets a free port from the system; once it is closed nothing answers there,
  // so the navigation fails.
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const quint16 port = closed.serverPort();
  closed.close();
  t.Login(QStringLiteral("http://127.0.0.1:%1/gone").arg(port));
  ASSERT_TRUE(WaitUntil([&] { return t.client.social.NoticePanelFailed == -1; }, 20000));
  EXPECT_FALSE(t.form.WebBrowser1->Visible());
  EXPECT_EQ(t.PageOnScreen(WebPanel::Notice), QRect());
  // Moved away from Bird, so a handler that placed the panel again after the later load would be
  // noticed.
  t.form.WebBrowser1->Move(0, 0);
  t.views.Navigate(WebPanel::Notice, QUrl(t.http.Url("/t")));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  EXPECT_FALSE(t.form.WebBrowser1->Visible()) << "a later load does not show it again";
  EXPECT_EQ(t.NoticeAt(), QPointF(0, 0));
}

TEST(WebPanels, ARefusedLoginPageIsAFailedNavigation) {
  WebTable t;
  t.Login(QStringLiteral("file:///etc/passwd"));
  // No waiting: the address is refused during the navigation call, so -1 is there when Login()
  // returns.
  EXPECT_EQ(t.client.social.NoticePanelFailed, -1);
  EXPECT_FALSE(t.form.WebBrowser1->Visible());
  EXPECT_TRUE(t.http.requests.isEmpty());
}

TEST(WebPanels, AModuleThatCannotBeLoadedFailsEveryNavigationAndSaysSoOnce) {
  WebTable t(QDir::temp().filePath(QStringLiteral("no-such-folder/table-web-panels.so")));
  testing_support::WarningCapture warnings;
  const bool mapped = EngineMapped();  // by an earlier test in this process
  t.Login(t.http.Url("/t"));
  ASSERT_TRUE(WaitUntil([&] { return t.client.social.NoticePanelFailed == -1; }));
  EXPECT_FALSE(t.form.WebBrowser1->Visible());
  t.AnnounceSeatChange();
  EXPECT_TRUE(t.form.ImgShuffle->Visible()) << "the table plays on";
  EXPECT_TRUE(WaitUntil([&] { return !t.form.WebBrowser2->Visible(); }));
  EXPECT_TRUE(t.http.requests.isEmpty());
  // Compared with the earlier reading, not with false, because an engine loaded by another test
  // stays in the process.
  EXPECT_EQ(EngineMapped(), mapped);
  // Two navigations failed, one for each panel, but a single warning is expected; the assert also
  // guards the index below.
  ASSERT_EQ(warnings.warnings.size(), 1) << warnings.warnings.join('\n').toStdString();
  EXPECT_TRUE(warnings.warnings[0].startsWith("web panels: the module cannot be loaded"));
}

TEST(WebPanels, ASeatChangeWithNoPageShowsNoEmptyPanel) {
  WebTable t;
  t.Login(QString());
  t.AnnounceSeatChange();
  EXPECT_TRUE(t.form.ImgShuffle->Visible());
  EXPECT_TRUE(t.form.LblShuffle->Visible());
  EXPECT_FALSE(t.form.WebBrowser2->Visible());
}

TEST(WebPanels, TheSeatChangePageAndNoContextMenu) {
  WebTable t;
  t.Login(t.http.Url("/t"));
  t.AnnounceSeatChange();
  EXPECT_TRUE(t.form.WebBrowser2->Visible());
  ASSERT_TRUE(t.Requested("/t.gamead"));
  for (WebPanel panel : {WebPanel::Notice, WebPanel::SeatChange}) {
    QWidget* view = t.views.View(panel);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    // The engine's input widget is the view's focus proxy, so an event sent to the outer view
    // would not test the page; without a proxy the view itself is used.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &right);
    // The result is not needed: the wait gives a menu that opens late time to show before the
    // check.
    WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 300);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

// Stands in for the desktop's handler of one scheme.
class SchemeOpener : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // Called by name through Qt's meta-object system, so it must stay a slot of a Q_OBJECT class,
  // which is why the .moc file is included at the end.
  void Open(const QUrl& url) { opened << url; }
};

TEST(WebPanels, ALinkOfAnUnknownSchemeNeverReachesTheDesktop) {
  WebTable t;
  SchemeOpener opener;
  QDesktopServices::setUrlHandler(QStringLiteral("mjtest"), &opener, "Open");
  // The link fills the page, so the click at (10, 10) lands on it.
  t.http.Serve("/link", "<html><body style='margin:0'><a href='mjtest:open' "
                        "style='display:block;width:100%;height:100vh'>x</a></body></html>");
  t.form.WebBrowser2->SetVisible(true);
  t.views.Navigate(WebPanel::SeatChange, QUrl(t.http.Url("/link")));
  ASSERT_TRUE(WaitUntil([&] { return t.completed > 0; }, 20000));
  QWidget* view = t.views.View(WebPanel::SeatChange);
  QWidget* target = view->focusProxy() ? view->focusProxy() : view;
  QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(WaitUntil([&] { return !opener.opened.isEmpty(); }, 3000));
  // The handler is registered for the whole process, while opener ends with this test.
  QDesktopServices::unsetUrlHandler(QStringLiteral("mjtest"));
}

TEST(WebPanels, RefusedAddressesAndDownloadsAreFailedNavigations) {
  WebTable t;
  t.http.Serve("/file.bin", QByteArray(64, 'x'), "application/octet-stream");
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x"}) {
    SCOPED_TRACE(address);
    // Each refusal hides the panel, so it is shown again for the next address.
    t.form.WebBrowser2->SetVisible(true);
    t.views.Navigate(WebPanel::SeatChange, QUrl(QString::fromLatin1(address)));
    EXPECT_FALSE(t.form.WebBrowser2->Visible()) << "hidden at once";
  }
  EXPECT_TRUE(t.http.requests.isEmpty());
  t.form.WebBrowser2->SetVisible(true);
  t.views.Navigate(WebPanel::SeatChange, QUrl(t.http.Url("/file.bin")));
  // Unlike the addresses above, a download is known only from the server's answer, so the request
  // goes out and the refusal comes later.
  EXPECT_TRUE(WaitUntil([&] { return !t.form.WebBrowser2->Visible(); }, 20000)) << "a download is refused";
  EXPECT_EQ(t.http.requests, QStringList{"/file.bin"});
}

}  // namespace

#include "web_panel_test.moc"
