#pragma once
// ucAniGIF: the animated picture control. It plays an animated GIF held in memory on a widget of its
// own, with one single-shot timer on the platform clock: the animation tick shows the next frame and
// re-arms itself with that frame's display time, and the delayed-decoding tick decodes frames 2..n
// shortly after a load. The GIF core (anigif/) reads, decodes and paints; this class is its face.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include "anigif/gif_model.h"
#include "platform/clock.h"

namespace anigif {

enum AnimationAction { ActionStop = 0, ActionPlay = 1, ActionPause = 2, ActionStep = 3, ActionRestart = 4 };

// A picture as the control hands it out and takes it in: the GIF file it was made from and its
// pixels as the picture loader gave them.
struct GifPicture {
  QByteArray Gif;
  QImage Image;
};

class ucAniGIF final : public QWidget, private GifHost {
  Q_OBJECT

 public:
  ucAniGIF(platform::Clock& clock, QWidget* parent = nullptr);
  ~ucAniGIF() override;

  // Properties.
  std::optional<GifPicture> AnimatedGIF() const;
  void SetAnimatedGIF(const std::optional<GifPicture>& picture);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on);
  int FrameCount() const;
  int ActualWidth() const;
  int ActualHeight() const;
  int Stretch() const override { return stretch_; }
  void SetStretch(int mode);
  int MinFrameDelay() const { return min_frame_delay_; }
  void SetMinFrameDelay(int ms);
  int loops() const { return model_.loops; }
  void Setloops(int count);
  int LoopsRemaining() const;
  int Mirrored() const { return model_.Mirrored; }
  void SetMirrored(int state);
  int Action() const { return action_; }
  void SetAction(int command);
  int DelayAnimation() const override { return delay_animation_; }
  void SetDelayAnimation(int value);
  const QPixmap& MouseIcon() const { return mouse_icon_; }
  void SetMouseIcon(const QPixmap& icon);
  int MousePointer() const { return mouse_pointer_; }
  void SetMousePointer(int pointer);

  // Methods.
  // `storage` holds `elementCount` elements of `elementSize` bytes (a two-dimensional array passes
  // the product of its counts); its raw memory is the GIF file.
  bool LoadAnimatedGIF_Array(const void* storage, std::size_t elementCount, std::size_t elementSize);
  bool LoadAnimatedGIF_Array(const QByteArray& bytes);
  bool LoadAnimatedGIF_File(const QString& FileName);
  // Downloads are not part of this program: every address is reported as a failure.
  void LoadAnimatedGIF_Remote(const QString& RemotePath);
  void Refresh() override;

  // 0 stop, 1 animate, 2 delayed decoding; true when a timer was armed.
  bool StartStopTimer(int mode) override;

  // Positions and sizes reported to the container are in its units: this many per pixel (1 for a
  // container measured in pixels, 15 for one in twips).
  void SetContainerUnitsPerPixel(double units) { container_units_ = units > 0 ? units : 1; }

  // For tests and the frame encoder: the model the core works on.
  const GifModel& Model() const { return model_; }
  qint64 PassesDone() const { return passes_done_; }

 signals:
  void Click();
  void MouseDown(short Button, short Shift, float X, float Y);
  void MouseUp(short Button, short Shift, float X, float Y);
  void MouseMove(short Button, short Shift, float X, float Y);
  void LoopsEnded();
  void RemoteLoadFailure();
  void reportOver(int curFrame);
  // The host's notice that a saved setting changed, by the setting's notification name.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  enum class TimerProc { None, Animation, DelayedDecode };

  // GifHost.
  bool RunMode() const override { return true; }
  double ClientWidth() const override { return width(); }
  double ClientHeight() const override { return height(); }
  void FreeCallbackThunk() override;

  bool LoadSource();
  void FitToPicture();
  // Pauses a playing animation around a change of the frames' look, then plays on or repaints.
  void ChangeWhilePaused(const std::function<void()>& change);
  void AnimationTimerProc();
  void DelayedDecodeTimerProc();
  void FinishPendingDecode();
  int DisplayTime(int frame) const;
  void EmitMouse(QMouseEvent* event, int which);

  platform::TimerControl timer_;
  TimerProc timer_callback_ = TimerProc::None;
  GifModel model_;
  int action_ = ActionStop;
  int stretch_ = StretchFit;
  int min_frame_delay_ = 50;
  qint64 passes_done_ = 0;
  int delay_animation_ = 1;
  int mouse_pointer_ = 0;
  QPixmap mouse_icon_;
  double container_units_ = 1;
  bool fitting_ = false;
  // Frames 2..n still wait for the decoding that a stop cancelled; they are decoded before any play.
  bool decode_pending_ = false;
  bool suppress_start_ = false;
  QImage paint_buffer_;
};

}  // namespace anigif
