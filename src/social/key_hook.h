#pragma once
// Runs a handler for the key presses of one widget before the widget sees them; the handler
// returns true to take the key away from the widget. Owned by the widget.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

class KeyHook final : public QObject {
 public:
  KeyHook(QObject* target, std::function<bool(QKeyEvent*)> handler) : QObject(target), handler_(std::move(handler)) {
    target->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent*>(e));
  }

 private:
  std::function<bool(QKeyEvent*)> handler_;
};

// The key code the table's handlers compare: Alt is 18, Esc 27, F1 to F24 112 on, letters and
// digits their ASCII capitals; 0 for a key they never compare.
inline int KeyCodeOf(const QKeyEvent* e) {
  if (e->key() == Qt::Key_Alt) return 18;
  if (e->key() == Qt::Key_Escape) return 27;
  if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F24) return 112 + (e->key() - Qt::Key_F1);
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
  if (e->key() == Qt::Key_Backspace) return 8;
  return e->key() < 0x100 ? e->key() : 0;
}
