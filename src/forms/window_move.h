#pragma once
// Moves a top-level window with the pointer, as a press on its title bar does: from the press to
// the release the window follows the pointer exactly, and it ends with its title bar on the
// screen's available area. The program moves the window itself: a move handed to the window
// system takes the release away from the program, whose next press then goes to the control
// pressed before, and is lost.

#include <QObject>
#include <QPoint>
#include <QPointF>

class QWidget;

namespace forms {

class WindowMove final : public QObject {
 public:
  // Owned by `window`; `titleBarHeight` pixels at its top must stay on the screen.
  WindowMove(QWidget& window, int titleBarHeight);
  ~WindowMove() override;

  // Called from a press handler of the window or one of its controls: the move follows the
  // pointer from that press until every button is up.
  void Start();

  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void End();

  QWidget& window_;
  const int titleBarHeight_;
  QPointF pressAt_;  // the last press on the window or a control of it, in screen pixels
  QPoint startPos_;
  bool moving_ = false;
};

}  // namespace forms
