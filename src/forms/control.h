#pragma once
// The properties every form control shares, kept the way the game code reads and writes them:
// real-number geometry in the container's pixels (the widget shows their rounding), visibility,
// the picture's resource id, caption, colours, font, tooltip, mouse pointer and stacking, with the
// mouse events as plain callbacks. Each concrete control is a real Qt widget (controls.h).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "forms/lazy_picture.h"

namespace forms {

// Windowed controls (text boxes, list boxes, web panels, the animated picture) always lie above
// the graphic ones (pictures, labels) of the same container, whatever order they were raised in.
enum class Layer { Graphic, Windowed };

// Arguments of ZOrder.
enum ZOrderPosition { BringToFront = 0, SendToBack = 1 };

// The MousePointer values the forms use; PointerCustom is the game's own hand pointer.
enum MousePointerKind : int {
  PointerDefault = 0,
  PointerArrow = 1,
  PointerCross = 2,
  PointerIBeam = 3,
  PointerHourglass = 11,
  PointerSizeAll = 15,  // the four-headed move pointer
  PointerCustom = 99,
};

// Mouse buttons and shift keys as the event callbacks report them.
enum MouseButtonBits : int { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };
enum ShiftBits : int { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

class Container;
class Control;

// A control's place in its container's stacking, with its wanted rank while the container
// restacks the widgets. A plain record, so that the restack's passes over every control read
// their ranks without going through the controls themselves.
struct StackSlot {
  Control* control;
  int rank = 0;
};

class Control {
 public:
  using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

  Control(QWidget& self, Container* container, Layer layer);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget& widget() const { return self_; }
  Layer layer() const { return layer_; }
  Container* container() const { return container_; }

  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const {
    SettleSize();
    return width_;
  }
  double Height() const {
    SettleSize();
    return height_;
  }
  void SetLeft(double v);
  void SetTop(double v);
  virtual void SetWidth(double v);
  virtual void SetHeight(double v);
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);

  // The control's own Visible property; the widget shows only while its container does too.
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  virtual QString Caption() const { return caption_; }
  virtual void SetCaption(const QString& text);

  QColor ForeColor() const { return fore_; }
  void SetForeColor(const QColor& c);
  QColor BackColor() const { return back_; }
  void SetBackColor(const QColor& c);

  QFont Font() const { return self_.font(); }
  void SetFont(const QFont& f);
  void SetFontName(const QString& family);
  void SetFontSize(double points);
  void SetFontBold(bool bold);
  double FontSize() const { return self_.font().pointSizeF(); }

  QString ToolTipText() const { return self_.toolTip(); }
  void SetToolTipText(const QString& text) { self_.setToolTip(text); }

  int MousePointer() const { return pointer_; }
  void SetMousePointer(int pointer);

  // 0 brings the control to the front of its layer, 1 sends it to the back of its layer.
  void ZOrder(int position = BringToFront);
  // Puts the control directly above another control of the same container and layer; a new array
  // element takes its place this way, just above the element before it.
  void StackAbove(Control& other);

  // The resource id of the picture shown, -1 for none or a picture that did not come from a resource.
  int PictureId() const { return picture_id_; }
  // Controls with a picture property override these; others refuse (false) and keep their state.
  virtual bool SetPicture(const LazyPicture& picture, int id);
  bool SetPicture(const QImage& picture, int id) { return SetPicture(LazyPicture(picture), id); }
  virtual void ClearPicture() {}
  // The picture as held, still undecoded until it is drawn or its pixels are read.
  virtual const LazyPicture* PictureData() const { return nullptr; }
  // The picture's pixels (decoding it now).
  const QImage* Picture() const {
    const LazyPicture* p = PictureData();
    return p ? &p->Image() : nullptr;
  }

  // Number of the element in its control array, -1 for a control outside any array.
  int Index() const { return index_; }
  void SetIndex(int i) { index_ = i; }

  // Copies the design settings that a new array element inherits from element 0: everything but
  // visibility, stacking and index.
  virtual void CopySettingsFrom(const Control& other);

  std::function<void()> Click;
  MouseHandler MouseDown, MouseMove, MouseUp;

  // Called by the widget's mouse overrides.
  void HandlePress(QMouseEvent* e);
  void HandleMove(QMouseEvent* e);
  void HandleRelease(QMouseEvent* e);

 protected:
  void SetPictureId(int id) { picture_id_ = id; }
  // A control whose size waits to be worked out (a label fitting its text while it is hidden)
  // marks it pending; the size is settled by ApplyPendingSize the first time it is read or set
  // in part, and dropped when all of it is set.
  void SetSizePending(bool on) { size_pending_ = on; }
  bool SizePending() const { return size_pending_; }
  void SettleSize() const {
    if (size_pending_) const_cast<Control*>(this)->SettlePendingSize();
  }
  virtual void ApplyPendingSize() {}
  // Applies the colours to the widget; each kind maps them onto its own palette roles.
  virtual void ApplyColors();
  void ApplyGeometry();

 private:
  friend class Container;
  void SettlePendingSize() {
    size_pending_ = false;
    ApplyPendingSize();
  }
  QWidget& self_;
  Container* container_;
  Layer layer_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool pressed_left_ = false;
  bool size_pending_ = false;
  QString caption_;
  QColor fore_{0, 0, 0};
  QColor back_{255, 255, 255};
  int pointer_ = PointerDefault;
  int picture_id_ = -1;
  int index_ = -1;
  // Where the control stands in its container's layer, so that restacking needs no search.
  std::list<StackSlot>::iterator stack_at_;
};

// A control that holds other controls (a picture box, a window): it keeps the stacking rule.
class Container {
 public:
  explicit Container(QWidget& area) : area_(area) {}
  virtual ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  QWidget& area() const { return area_; }
  // Bottom to top: the graphic layer, then the windowed layer.
  std::vector<Control*> StackingOrder() const;

  // Remembers the stacking as it stands; StackingMarked() stays true until a control of the
  // container is added, removed or moved in the stacking. A routine that restacks many controls
  // in a fixed way can leave out a repeat that would change nothing.
  void MarkStacking() { mark_ = changes_; }
  bool StackingMarked() const { return mark_ == changes_; }

  // Between BeginRestack and EndRestack the controls' stacking changes only here; EndRestack then
  // moves just the widgets that are out of place. A routine that restacks most of a container's
  // controls does it in one pass instead of one widget move per step.
  void BeginRestack();
  void EndRestack();

 private:
  friend class Control;
  void Register(Control* c);
  void Unregister(Control* c);
  void BringToFront(Control* c);
  void SendToBack(Control* c);
  void PlaceAbove(Control* c, Control* anchor);
  // The control on top of its own layer in the widgets' stacking.
  void RaiseInLayer(Control* c);
  std::list<StackSlot>& LayerOf(const Control* c);
  // Every control's stacking record, the graphic layer's first, each layer bottom first.
  void SlotsBottomUp(std::vector<StackSlot*>& out);
  // Stacks the widgets as the layers say, moving as few as it can.
  void RestackWidgets();

  QWidget& area_;
  std::list<StackSlot> graphic_, windowed_;  // bottom first
  uint64_t changes_ = 0;
  uint64_t mark_ = ~uint64_t{0};
  int restacking_ = 0;
  // Outside a restack the widgets stand as the layers say, so the stacking at its start is Qt's
  // order too, less the controls removed since.
  std::vector<StackSlot*> stacked_before_;
  // The restack's work lists, kept for their storage.
  std::vector<StackSlot*> wanted_;
  std::vector<int> now_, tails_, tail_at_, previous_;
  std::vector<char> stays_;
};

// Restacks a container's controls in one pass while it lives.
class RestackScope {
 public:
  explicit RestackScope(Container* c) : c_(c) {
    if (c_) c_->BeginRestack();
  }
  ~RestackScope() {
    if (c_) c_->EndRestack();
  }
  RestackScope(const RestackScope&) = delete;
  RestackScope& operator=(const RestackScope&) = delete;

 private:
  Container* c_;
};

// Shared mouse plumbing of every concrete control: Qt's events become the callbacks, and the
// event is taken so that a click on a control does not also reach its container. Editing widgets
// (kPassMouse) keep their own mouse behaviour too: caret, selection, scrolling.
template <class W, bool kPassMouse = false>
class ControlWidget : public W, public Control {
 public:
  ControlWidget(Container* container, Layer layer)
      : W(container ? &container->area() : nullptr), Control(*this, container, layer) {
    W::setMouseTracking(true);
    if (container) W::setVisible(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if constexpr (kPassMouse) W::mousePressEvent(e);
    HandlePress(e);
    e->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Each press of a quick double click counts as its own press.
    if constexpr (kPassMouse) W::mouseDoubleClickEvent(e);
    HandlePress(e);
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if constexpr (kPassMouse) W::mouseMoveEvent(e);
    HandleMove(e);
    e->accept();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if constexpr (kPassMouse) W::mouseReleaseEvent(e);
    HandleRelease(e);
    e->accept();
  }
};

// Pixels of a twips value, 15 twips to the pixel.
inline constexpr double kTwipsPerPixel = 15.0;
inline double TwipsToPixels(double twips) { return twips / kTwipsPerPixel; }
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace forms
