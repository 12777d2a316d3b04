#include "forms/web_panel_module.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtDebug>

#include "forms/web_panel_views.h"

// Qt's one GL context that the engine's contexts share; no public header declares them.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace forms {

namespace {

bool RunsAsRoot() { return geteuid() == 0; }

// The client does not have Qt make the shared GL context at its start (on a desktop that costs more
// than a tenth of a second and some 50 MB before the table connects); the engine gets it here, when
// a page is first to be shown, before its library is loaded (it looks for the context then). Where
// no GL context can be made the engine draws without one.
void ProvideShareContext() {
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext(qApp);
  if (context->create())
    qt_gl_set_global_share_context(context);
  else
    delete context;
}


}  // namespace

PanelWindow::PanelWindow(Host& host, QWidget* view)
    : host_(host), window_(new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)) {
  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  host_.installEventFilter(this);
  host_.window()->installEventFilter(this);
  Follow();
}

PanelWindow::~PanelWindow() { delete window_; }

bool PanelWindow::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::ZOrderChange:
      Follow();
      break;
    default:
      break;
  }
  return false;
}

void PanelWindow::Follow() {
  QWidget* table = host_.window();
  if (!host_.isVisible() || table->isMinimized()) {
    window_->hide();
    return;
  }
  window_->setGeometry(QRect(host_.mapToGlobal(QPoint(0, 0)), host_.size()));
  if (!window_->windowHandle() || window_->windowHandle()->transientParent() != table->windowHandle()) {
    window_->winId();
    window_->windowHandle()->setTransientParent(table->windowHandle());
  }
  window_->show();
}

void WebPanelModule::PrepareEngine() {
  // The engine's sandbox cannot run as root; it is turned off then, and said once at the load (by
  // the engine's switch rather than its variable, which has the engine say it too).
  if (RunsAsRoot()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");
  // The engine describes its GL set-up in about twenty lines; only a user who asks sees them.
  if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES")) QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

QString WebPanelModule::FileBesideProgram() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/table-web-panels.so");
}

WebPanelModule::WebPanelModule(Host& notice, Host& seatChange, QString moduleFile)
    : notice_(notice), seatChange_(seatChange), library_(std::move(moduleFile)) {}

void WebPanelModule::FailLater(platform::WebPanel panel) {
  // As the engine's own failures do, this one arrives after the navigation call has returned.
  QMetaObject::invokeMethod(&events_, [this, panel] { Failed(panel); }, Qt::QueuedConnection);
}

WebPanelModule::~WebPanelModule() {
  // The engine's code stays mapped (the library is never unloaded) while its objects go.
  noticeWindow_.reset();
  seatChangeWindow_.reset();
  engine_.reset();
}

QWidget* WebPanelModule::View(platform::WebPanel panel) const { return engine_ ? engine_->View(panel) : nullptr; }

void WebPanelModule::Navigate(platform::WebPanel panel, const QUrl& address) {
  if (!Load()) {
    FailLater(panel);
    return;
  }
  engine_->Navigate(panel, address);
}

bool WebPanelModule::Load() {
  if (tried_) return engine_ != nullptr;
  tried_ = true;
  using Entry = WebPanelEngine* (*)();
  ProvideShareContext();
  auto create = library_.load() ? reinterpret_cast<Entry>(library_.resolve(MJ_WEB_PANEL_ENGINE_ENTRY)) : nullptr;
  if (!create) {
    qWarning("web panels: the module cannot be loaded, so no web page is shown (%s)", qPrintable(library_.errorString()));
    return false;
  }
  if (RunsAsRoot()) qWarning("web panels: running as root, so the browser engine runs without its sandbox");
  engine_.reset(create());
  engine_->DocumentComplete = [this](platform::WebPanel panel) {
    if (DocumentComplete) DocumentComplete(panel);
  };
  engine_->NavigateError = [this](platform::WebPanel panel) { Failed(panel); };
  noticeWindow_ = std::make_unique<PanelWindow>(notice_, engine_->View(platform::WebPanel::Notice));
  seatChangeWindow_ = std::make_unique<PanelWindow>(seatChange_, engine_->View(platform::WebPanel::SeatChange));
  return true;
}

}  // namespace forms
