#include "forms/window.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QPointer>
#include <QWindow>

#include "forms/controls.h"

namespace forms {

namespace {

QPointer<Window>& Owner() {
  static QPointer<Window> owner;
  return owner;
}

}  // namespace

void Window::SetOwnerWindow(Window* owner) { Owner() = owner; }

Window* Window::OwnerWindow() { return Owner().data(); }

void Window::FollowOwner() {
  Window* owner = OwnerWindow();
  if (!owner || owner == this) return;
  if (!owner->windowHandle()) owner->winId();  // the owner's native window, shown or not
  if (QWindow* w = windowHandle(); w && w->transientParent() != owner->windowHandle())
    w->setTransientParent(owner->windowHandle());
}

bool Window::event(QEvent* e) {
  // The show event comes after the native window is made and before it is mapped.
  if (e->type() == QEvent::Show) FollowOwner();
  return QWidget::event(e);
}

Window::Window(QWidget* parent) : QWidget(parent, Qt::Window), Container(static_cast<QWidget&>(*this)) {}

void Window::SetFlag(Qt::WindowType flag, bool on) {
  if (windowFlags().testFlag(flag) == on) return;
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(flag, on);
  if (QWindow* w = windowHandle(); w && isVisible()) {
    // The widget's own way unmaps and maps the window again, and a window manager that sees both
    // late may leave it unmapped or keep an old mapping: the shown window takes the flag in place.
    overrideWindowFlags(flags);
    w->setFlags(flags);
    return;
  }
  setWindowFlags(flags);
}

void Window::SetBorderless(bool on) { SetFlag(Qt::FramelessWindowHint, on); }

void Window::SetTopmost(bool on) { SetFlag(Qt::WindowStaysOnTopHint, on); }

void Window::SetAlpha(int alpha) {
  alpha_ = std::clamp(alpha, 0, 255);
  setWindowOpacity(alpha_ / 255.0);
}

void Window::SetRegion(const QRegion& region) {
  setMask(region);
  update();
}

void Window::ClearRegion() {
  clearMask();
  update();
}

void Window::MoveTwips(double left, double top, double width, double height) {
  auto px = [](double t) { return static_cast<int>(std::lround(TwipsToPixels(t))); };
  setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}

void Window::SetPicture(const LazyPicture& picture) {
  picture_ = picture;
  update();
}

void Window::paintEvent(QPaintEvent*) { DrawPicture(*this, picture_.Image(), false); }

}  // namespace forms
