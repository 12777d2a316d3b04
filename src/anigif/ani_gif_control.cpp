/*
 * Runs the playback of a decoded GIF on a Qt widget and turns Qt events into the control's own
 * signals. A load fills SourceBytes and passes the model and this object, as host, to the GIF
 * core, which calls back into StartStopTimer to arm the timer. Ticks then move CurrentFrame on,
 * repaint and arm the timer again. CurrentFrame counts from 1, and 0 means that nothing is shown,
 * which turns most commands into no-ops. action_, timer_callback_ and decode_pending_ together
 * describe the timer, so changes to playback should go through SetAction or StartStopTimer.
 */
#include "anigif/ani_gif_control.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHideEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "anigif/frame_builder.h"
#include "anigif/frame_painter.h"
#include "anigif/gif_encoder.h"
#include "anigif/gif_reader.h"

namespace anigif {

namespace {

constexpr int kDecodeDelayMs = 20;
constexpr int kMinDelayFloor = 10;
constexpr int kMinDelayCeiling = 32700;

// The bits add up, so left and middle held together give 1 + 4 = 5.
short ButtonBits(Qt::MouseButtons buttons) {
  short b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

short ShiftBits(Qt::KeyboardModifiers mods) {
  short s = 0;
  if (mods & Qt::ShiftModifier) s |= 1;
  if (mods & Qt::ControlModifier) s |= 2;
  if (mods & Qt::AltModifier) s |= 4;
  return s;
}

// The host's pointer numbers that have a Qt shape; 99 is the mouse icon.
Qt::CursorShape PointerShape(int pointer) {
  // Numbers without a case, such as 4, fall through to the arrow.
  switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 15: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

// One timer serves both procedures, and timer_callback_ is looked up at each tick to pick one.
// With None a tick does nothing.
ucAniGIF::ucAniGIF(platform::Clock& clock, QWidget* parent)
    : QWidget(parent), timer_(clock, [this] {
        if (timer_callback_ == TimerProc::Animation)
          AnimationTimerProc();
        else if (timer_callback_ == TimerProc::DelayedDecode)
          DelayedDecodeTimerProc();
      }) {
  // Without tracking, Qt sends move events only while a button is held, and MouseMove would be
  // silent on plain hovering.
  setMouseTracking(true);
}

// Unloading happens in the destructor body because UnloadGif gets this object as its host, and
// timer_ and the other members still exist here.
ucAniGIF::~ucAniGIF() { UnloadGif(model_, *this); }

// --- properties ---

std::optional<GifPicture> ucAniGIF::AnimatedGIF() const {
  if (model_.CurrentFrame == 0) return std::nullopt;
  // The result is a still of the frame now showing, not the whole animation. Image is decoded from
  // the very bytes stored in Gif, so the two agree.
  const std::vector<std::uint8_t> bytes = EncodeFrameGif(model_, model_.CurrentFrame);
  if (bytes.empty()) return std::nullopt;
  GifPicture picture;
  picture.Gif = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  picture.Image = QImage::fromData(picture.Gif, "GIF");
  if (picture.Image.isNull()) return std::nullopt;
  return picture;
}

void ucAniGIF::SetAnimatedGIF(const std::optional<GifPicture>& picture) {
  // Clearing first means that an empty optional hands LoadGif no bytes at all, rather than those
  // of an earlier load.
  model_.SourceBytes.clear();
  if (picture) model_.SourceBytes.assign(picture->Gif.begin(), picture->Gif.end());
  LoadGif(model_, *this);
  Refresh();
  emit PropertyChanged(QStringLiteral("AnimatedGIF"));
}

void ucAniGIF::SetEnabled(bool on) {
  setEnabled(on);
  emit PropertyChanged(QStringLiteral("Enabled"));
}

int ucAniGIF::FrameCount() const { return model_.CurrentFrame != 0 ? model_.FrameCount : 0; }

// Pixels become container units, rounded down: 100 pixels at 15 units each give 1500.
int ucAniGIF::ActualWidth() const { return static_cast<int>(std::floor(model_.LogicalWidth * container_units_)); }

int ucAniGIF::ActualHeight() const { return static_cast<int>(std::floor(model_.LogicalHeight * container_units_)); }

void ucAniGIF::ChangeWhilePaused(const std::function<void()>& change) {
  // The action is saved first because SetAction(ActionPause) overwrites it. Pausing also finishes
  // a pending decode, so the change sees every frame decoded. A stopped control stays stopped and
  // is only repainted.
  const int saved = action_;
  SetAction(ActionPause);
  change();
  if (saved == ActionPlay)
    SetAction(ActionPlay);
  else
    Refresh();
}

void ucAniGIF::SetStretch(int mode) {
  if (mode < StretchNone || mode > StretchAutoSize || mode == stretch_) return;
  stretch_ = mode;
  ChangeWhilePaused([this] { FitToPicture(); });
  emit PropertyChanged(QStringLiteral("Stretch"));
}

void ucAniGIF::SetMinFrameDelay(int ms) {
  // Out-of-range values are clamped, not refused: 5 becomes 10. A timer already armed keeps its
  // interval, and the new minimum counts from the next arming.
  ms = std::clamp(ms, kMinDelayFloor, kMinDelayCeiling);
  if (ms == min_frame_delay_) return;
  min_frame_delay_ = ms;
  emit PropertyChanged(QStringLiteral("Delay"));
}

void ucAniGIF::Setloops(int count) {
  if (count == model_.loops) return;
  // The sign is dropped, so -3 is stored as 3. INT_MIN has no positive counterpart in an int and
  // std::abs on it would be undefined, hence the separate case.
  model_.loops = count == INT_MIN ? INT_MAX : std::abs(count);
  emit PropertyChanged(QStringLiteral("Loops"));
}

// Returns -1 when no picture is showing and 0 when loops is 0, which sets no limit. With loops 5
// and 2 passes done the result is 3; if loops is then lowered to 1, the difference of -1 is raised
// to 0.
int ucAniGIF::LoopsRemaining() const {
  if (model_.CurrentFrame == 0) return -1;
  if (model_.loops == 0) return 0;
  return static_cast<int>(std::max<qint64>(0, model_.loops - passes_done_));
}

void ucAniGIF::SetMirrored(int state) {
  if (state < 0 || state > 3) return;
  // With no frames to flip, the state is only stored in the model.
  if (model_.CurrentFrame == 0) {
    model_.Mirrored = state;
    emit PropertyChanged(QStringLiteral("Mirrored"));
    return;
  }
  if (state == model_.Mirrored) return;
  ChangeWhilePaused([this, state] {
    // MirrorFrames runs while the model still holds the old state; the new one is recorded
    // afterwards.
    MirrorFrames(model_, state, false, true);
    model_.Mirrored = state;
  });
  emit PropertyChanged(QStringLiteral("Mirrored"));
}

void ucAniGIF::SetDelayAnimation(int value) {
  if (value < 0 || value > 3 || value == delay_animation_) return;
  delay_animation_ = value;
  emit PropertyChanged(QStringLiteral("DelayAnimation"));
}

void ucAniGIF::SetMouseIcon(const QPixmap& icon) {
  mouse_icon_ = icon;
  if (icon.isNull()) {
    // Removing the icon also resets the pointer number, whatever it was, and the widget falls back
    // to the inherited cursor.
    mouse_pointer_ = 0;
    unsetCursor();
  } else if (mouse_pointer_ == 99) {
    setCursor(QCursor(icon));
  }
  emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void ucAniGIF::SetMousePointer(int pointer) {
  mouse_pointer_ = static_cast<short>(pointer);
  if (mouse_pointer_ == 0)
    unsetCursor();
  else if (mouse_pointer_ == 99)
    mouse_icon_.isNull() ? unsetCursor() : setCursor(QCursor(mouse_icon_));
  else
    setCursor(PointerShape(mouse_pointer_));
  emit PropertyChanged(QStringLiteral("MousePointer"));
}

// --- playback commands ---

void ucAniGIF::SetAction(int command) {
  if (model_.CurrentFrame == 0) return;
  const int frames = static_cast<int>(model_.Frames.size());
  switch (command) {
    case ActionStop:
      StartStopTimer(0);
      passes_done_ = 0;
      model_.CurrentFrame = 0;
      Refresh();
      break;
    case ActionPlay:
      StartStopTimer(1);
      break;
    case ActionPause:
      // Pausing a stopped control leaves it stopped.
      if (action_ == ActionStop) break;
      // StartStopTimer(0) sets action_ to ActionStop, so ActionPause must be assigned after it. It
      // also notes a cancelled decode, which the next call then carries out.
      StartStopTimer(0);
      FinishPendingDecode();
      action_ = ActionPause;
      break;
    case ActionStep:
      StartStopTimer(0);
      FinishPendingDecode();
      // Stepping wraps round: with 5 frames, 3 goes to 4 and 5 goes to 1. Passes are not counted
      // here.
      model_.CurrentFrame = model_.CurrentFrame >= frames ? 1 : model_.CurrentFrame + 1;
      Refresh();
      action_ = ActionPause;
      break;
    case ActionRestart:
      StartStopTimer(0);
      FinishPendingDecode();
      passes_done_ = 0;
      model_.CurrentFrame = 1;
      // Frame 1 is painted before the timer is armed, and its display time runs from then.
      Refresh();
      StartStopTimer(1);
      break;
    default:
      break;
  }
}

// --- load methods ---

bool ucAniGIF::LoadSource() {
  if (LoadGif(model_, *this) == 0) return false;
  if (stretch_ == StretchFit || stretch_ == StretchShrink || stretch_ == StretchAutoSize) FitToPicture();
  return true;
}

bool ucAniGIF::LoadAnimatedGIF_Array(const void* storage, std::size_t elementCount, std::size_t elementSize) {
  // An array without storage leaves SourceBytes as it is; the load then runs over what it holds.
  if (storage != nullptr && elementCount > 0 && elementSize > 0 && elementCount <= SIZE_MAX / elementSize) {
    // The division in the condition rules out a product that wraps round size_t, so the end
    // pointer matches the real byte count.
    const auto* bytes = static_cast<const std::uint8_t*>(storage);
    model_.SourceBytes.assign(bytes, bytes + elementCount * elementSize);
  }
  return LoadSource();
}

bool ucAniGIF::LoadAnimatedGIF_Array(const QByteArray& bytes) {
  return LoadAnimatedGIF_Array(bytes.constData(), static_cast<std::size_t>(bytes.size()), 1);
}

bool ucAniGIF::LoadAnimatedGIF_File(const QString& FileName) {
  const QFileInfo info(FileName);
  // If the file is missing or can't be opened, SourceBytes stays as it is and the load runs over
  // that.
  if (info.exists() && info.isFile()) {
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      model_.SourceBytes.assign(bytes.begin(), bytes.end());
    }
  }
  return LoadSource();
}

void ucAniGIF::LoadAnimatedGIF_Remote(const QString& RemotePath) {
  if (RemotePath.isEmpty()) return;
  emit RemoteLoadFailure();
}

void ucAniGIF::Refresh() { repaint(); }

void ucAniGIF::FitToPicture() {
  if (model_.CurrentFrame == 0 || fitting_) return;
  // resize() can deliver a resizeEvent at once, and that calls this method again. The flag makes
  // the nested call return instead of fitting a second time.
  fitting_ = true;
  int w = width(), h = height();
  FitImage(model_, stretch_, w, h, model_.DrawScaleX, model_.DrawScaleY);
  resize(std::max(w, 0), std::max(h, 0));
  fitting_ = false;
}

// --- the timer ---

int ucAniGIF::DisplayTime(int frame) const {
  // Frame numbers start at 1. With a minimum of 50, a frame delay of 0 gives 50 and one of 100
  // stays 100.
  if (frame < 1 || frame > static_cast<int>(model_.Frames.size())) return min_frame_delay_;
  return std::max(model_.Frame(frame).DelayMs, min_frame_delay_);
}

bool ucAniGIF::StartStopTimer(int mode) {
  if (mode == 0) {
    timer_.SetEnabled(false);
    // This test needs the old action_, so it comes before the reset. It remembers that the timer
    // being cancelled was due to decode frames 2..n.
    if (action_ == ActionPlay && timer_callback_ == TimerProc::DelayedDecode) decode_pending_ = true;
    action_ = ActionStop;
    return false;
  }
  if (mode != 1 && mode != 2) return false;
  if (action_ == ActionPlay) return false;  // an armed timer keeps its procedure and interval
  // From here on a refused start leaves the control stopped, even if it was paused before.
  action_ = ActionStop;
  if (model_.CurrentFrame == 0) return false;
  if (mode == 1) {
    // A single frame has nothing to animate. suppress_start_ is set while FinishPendingDecode runs
    // the build, whose own request to play ends here.
    if (suppress_start_ || model_.Frames.size() <= 1) return false;
    FinishPendingDecode();
  }
  timer_callback_ = mode == 1 ? TimerProc::Animation : TimerProc::DelayedDecode;
  if (parentWidget() == nullptr) {  // no container window to time on
    timer_callback_ = TimerProc::None;
    return false;
  }
  timer_.SetEnabled(false);
  timer_.SetInterval(mode == 2 ? kDecodeDelayMs : DisplayTime(model_.CurrentFrame));
  timer_.SetEnabled(true);
  action_ = ActionPlay;
  return true;
}

void ucAniGIF::FreeCallbackThunk() {
  // Clearing both fields makes a late tick harmless and drops a decode that belonged to the
  // released timer.
  timer_callback_ = TimerProc::None;
  decode_pending_ = false;
}

void ucAniGIF::FinishPendingDecode() {
  if (!decode_pending_) return;
  decode_pending_ = false;
  // The build's own start of the animation is held back: whoever stopped it decides what plays.
  suppress_start_ = true;
  bool firstCall = false;
  BuildFrames(model_, *this, firstCall);
  suppress_start_ = false;
}

void ucAniGIF::AnimationTimerProc() {
  timer_.SetEnabled(false);
  const int frames = static_cast<int>(model_.Frames.size());
  bool passComplete = false;
  // A pass counts when the last frame's time is up, not when that frame appears. With 5 frames, 5
  // becomes 6, which wraps to 1; with loops 2, the second such wrap ends playback.
  if (++model_.CurrentFrame > frames) {
    model_.CurrentFrame = 1;
    passComplete = true;
  }
  bool stopped = false;
  if (passComplete && model_.loops != 0) {
    ++passes_done_;
    // At or past the limit: the limit may have been lowered below the passes already done.
    if (passes_done_ >= model_.loops) {
      action_ = ActionStop;
      SetAction(ActionStop);
      passes_done_ = 0;
      stopped = true;
    }
  }
  // repaint() paints a visible widget before it returns, so handlers of reportOver have already
  // run when the state is checked below.
  Refresh();
  if (stopped) {
    // Sent last, once the timer, action and pass count are settled, so a handler sees a stopped
    // control and may load another picture.
    emit LoopsEnded();
    return;
  }
  // A handler of the paint may have stopped playback, or loaded a new picture and armed its own
  // timer, meanwhile; either stands.
  if (action_ != ActionPlay || model_.CurrentFrame == 0 || timer_.Enabled()) return;
  timer_.SetInterval(DisplayTime(model_.CurrentFrame));
  timer_.SetEnabled(true);
}

void ucAniGIF::DelayedDecodeTimerProc() {
  // Playback must read as stopped before the build, because StartStopTimer(1) refuses to start
  // while action_ is ActionPlay. The call also sets decode_pending_, which is cleared next since
  // the decode happens right here.
  StartStopTimer(0);
  decode_pending_ = false;
  bool firstCall = false;
  BuildFrames(model_, *this, firstCall);
}

// --- host events ---

void ucAniGIF::paintEvent(QPaintEvent*) {
  if (model_.CurrentFrame != 0 && width() > 0 && height() > 0) {
    // The buffer is kept between paints and replaced only when the widget's size changes. A new
    // QImage holds undefined pixels and an old one the last frame, so it is cleared each time.
    if (paint_buffer_.size() != size()) paint_buffer_ = QImage(size(), QImage::Format_ARGB32);
    paint_buffer_.fill(Qt::transparent);
    // The last field is the row stride in pixels, hence bytes per line divided by the 4 bytes of a
    // pixel.
    RgbaView target{reinterpret_cast<std::uint32_t*>(paint_buffer_.bits()), paint_buffer_.width(),
                    paint_buffer_.height(), static_cast<int>(paint_buffer_.bytesPerLine() / 4)};
    if (PaintFrame(model_, model_.CurrentFrame, target)) {
      QPainter painter(this);
      painter.drawImage(0, 0, paint_buffer_);
    }
  }
  // Sent on each paint of the last frame, so an extra repaint repeats it. The painter is already
  // destroyed by then.
  if (model_.CurrentFrame == model_.FrameCount) emit reportOver(model_.CurrentFrame);
}

void ucAniGIF::resizeEvent(QResizeEvent*) { FitToPicture(); }

void ucAniGIF::showEvent(QShowEvent* event) {
  // The window system's show on restoring a minimised window is not the control becoming visible.
  if (!event->spontaneous()) StartStopTimer(1);
}

void ucAniGIF::hideEvent(QHideEvent* event) {
  // Minimising hides the window's contents; the control is not hidden and keeps playing, so a caller
  // waiting for the end of the animation still sees Action reach 0.
  if (!event->spontaneous()) SetAction(ActionPause);
}

void ucAniGIF::EmitMouse(QMouseEvent* event, int which) {
  // Qt reports no single button for a move, so moves pass all the buttons held, while press and
  // release pass the one that changed.
  const short button = which == 2 ? ButtonBits(event->buttons()) : ButtonBits(event->button());
  const short shift = ShiftBits(event->modifiers());
  const QPointF p = event->position();
  // Rounded down after scaling: 10.5 pixels at 15 units give 157.
  const float x = static_cast<float>(std::floor(p.x() * container_units_));
  const float y = static_cast<float>(std::floor(p.y() * container_units_));
  if (which == 0)
    emit MouseDown(button, shift, x, y);
  else if (which == 1)
    emit MouseUp(button, shift, x, y);
  else
    emit MouseMove(button, shift, x, y);
}

void ucAniGIF::mousePressEvent(QMouseEvent* event) { EmitMouse(event, 0); }

void ucAniGIF::mouseReleaseEvent(QMouseEvent* event) {
  // MouseUp comes before Click, and Click needs the left button to be released inside the widget.
  EmitMouse(event, 1);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

void ucAniGIF::mouseMoveEvent(QMouseEvent* event) { EmitMouse(event, 2); }

}  // namespace anigif
