#include "forms/window_move.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace forms {

WindowMove::WindowMove(QWidget& window, int titleBarHeight)
    : QObject(&window), window_(window), titleBarHeight_(titleBarHeight) {
  // Sees the presses on the controls before their handlers start a move, and the move's events
  // wherever they are delivered.
  QCoreApplication::instance()->installEventFilter(this);
}

WindowMove::~WindowMove() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void WindowMove::Start() {
  startPos_ = window_.pos();
  moving_ = true;
}

bool WindowMove::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != &window_) return false;
  const auto& mouse = static_cast<const QMouseEvent&>(*e);
  if (type == QEvent::MouseButtonPress) {
    // A new press ends a move whose release never came; its handler may start the next one.
    pressAt_ = mouse.globalPosition();
    moving_ = false;
  } else if (moving_ && type == QEvent::MouseMove && mouse.buttons() == Qt::NoButton) {
    End();
  } else if (moving_) {
    // Measured from the press, so an event seen twice on its way up moves the window once.
    const QPointF moved = mouse.globalPosition() - pressAt_;
    window_.move(startPos_ + QPoint(qRound(moved.x()), qRound(moved.y())));
    if (type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton) End();
  }
  return false;
}

void WindowMove::End() {
  moving_ = false;
  const QScreen* s = window_.screen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  const int left = std::max(area.left(), std::min(window_.x(), area.right() + 1 - window_.width()));
  const int top = std::max(area.top(), std::min(window_.y(), area.bottom() + 1 - titleBarHeight_));
  if (left != window_.x() || top != window_.y()) window_.move(left, top);
}

}  // namespace forms
