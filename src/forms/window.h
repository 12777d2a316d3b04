#pragma once
// A top-level form: borderless or framed, topmost on or off, translucent, shaped by a region, with
// its place and size in twips (15 to the pixel) as the forms' design data keeps them.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "forms/control.h"

namespace forms {

class Window : public QWidget, public Container {
 public:
  explicit Window(QWidget* parent = nullptr);

  // The table window names itself the owner of every other form: a window manager keeps a window
  // over the one it is transient for, minimises it with it and brings it back with it. Without a
  // transient parent, a tool window is transient for a hidden leader window and may fall under
  // the table.
  static void SetOwnerWindow(Window* owner);
  static Window* OwnerWindow();

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& text) { setWindowTitle(text); }

  bool Borderless() const { return windowFlags().testFlag(Qt::FramelessWindowHint); }
  void SetBorderless(bool on);
  bool Topmost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  void SetTopmost(bool on);

  // 0 (clear) to 255 (opaque); 200 shows the window at 200/255.
  int Alpha() const { return alpha_; }
  void SetAlpha(int alpha);

  // The window's shape; what lies outside is neither drawn nor clicked.
  void SetRegion(const QRegion& region);
  void ClearRegion();

  double LeftTwips() const { return PixelsToTwips(x()); }
  double TopTwips() const { return PixelsToTwips(y()); }
  double WidthTwips() const { return PixelsToTwips(width()); }
  double HeightTwips() const { return PixelsToTwips(height()); }
  void MoveTwips(double left, double top, double width, double height);

  // The window's background picture, drawn unscaled at its top left corner; null while none.
  const QImage& Picture() const { return picture_.Image(); }
  // The picture as held, still undecoded until it is drawn or its pixels are read.
  const LazyPicture& PictureData() const { return picture_; }
  void SetPicture(const LazyPicture& picture);
  void SetPicture(const QImage& picture) { SetPicture(LazyPicture(picture)); }
  void ClearPicture() { SetPicture(LazyPicture()); }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  // A shown window stays shown and mapped while its flag changes.
  void SetFlag(Qt::WindowType flag, bool on);
  // Makes this window transient for the owner before the window system shows it.
  void FollowOwner();
  int alpha_ = 255;
  LazyPicture picture_;
};

// When an unloaded window is deleted: after the events under way, since a window may be unloaded
// from inside one of its own; or at once, for a window that holds timers of the client's clock (a
// late deletion could come after the clock is gone) and is never unloaded from its own events.
enum class Deletion { AfterItsEvents, AtOnce };

// Unloads the window a form variable holds: hidden at once and the variable empty.
template <class W, class Deleter>
void UnloadWindow(std::unique_ptr<W, Deleter>& held, Deletion when = Deletion::AfterItsEvents) {
  if (!held) return;
  held->hide();
  if (when == Deletion::AtOnce)
    held.reset();
  else
    held.release()->deleteLater();
}

}  // namespace forms
