#include "forms/control.h"

#include <QCursor>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

namespace forms {

namespace {

int ToPixels(double v) { return static_cast<int>(std::lround(v)); }

int ButtonBit(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return ButtonLeft;
    case Qt::RightButton: return ButtonRight;
    case Qt::MiddleButton: return ButtonMiddle;
    default: return 0;
  }
}

int ButtonsHeld(Qt::MouseButtons b) {
  int bits = 0;
  if (b & Qt::LeftButton) bits |= ButtonLeft;
  if (b & Qt::RightButton) bits |= ButtonRight;
  if (b & Qt::MiddleButton) bits |= ButtonMiddle;
  return bits;
}

int ShiftState(Qt::KeyboardModifiers m) {
  int bits = 0;
  if (m & Qt::ShiftModifier) bits |= ShiftKey;
  if (m & Qt::ControlModifier) bits |= CtrlKey;
  if (m & Qt::AltModifier) bits |= AltKey;
  return bits;
}

}  // namespace

Control::Control(QWidget& self, Container* container, Layer layer)
    : self_(self), container_(container), layer_(layer) {
  QFont f = self_.font();
  f.setFamily(QStringLiteral("宋体"));
  f.setPointSizeF(9);
  self_.setFont(f);
  // A control without a container is a store or a free window: it stays hidden until shown.
  visible_ = container_ != nullptr;
  ApplyGeometry();
  if (container_) container_->Register(this);
}

Control::~Control() {
  if (container_) container_->Unregister(this);
}

void Control::ApplyGeometry() {
  self_.setGeometry(ToPixels(left_), ToPixels(top_), std::max(0, ToPixels(width_)),
                    std::max(0, ToPixels(height_)));
}

void Control::SetLeft(double v) {
  left_ = v;
  ApplyGeometry();
}
void Control::SetTop(double v) {
  top_ = v;
  ApplyGeometry();
}
void Control::SetWidth(double v) {
  SettleSize();
  width_ = v;
  ApplyGeometry();
}
void Control::SetHeight(double v) {
  SettleSize();
  height_ = v;
  ApplyGeometry();
}
void Control::Move(double left, double top) {
  left_ = left;
  top_ = top;
  ApplyGeometry();
}
void Control::Move(double left, double top, double width, double height) {
  size_pending_ = false;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
}

void Control::SetVisible(bool on) {
  visible_ = on;
  self_.setVisible(on);
}

void Control::SetEnabled(bool on) {
  enabled_ = on;
  self_.setEnabled(on);
}

void Control::SetCaption(const QString& text) { caption_ = text; }

void Control::SetForeColor(const QColor& c) {
  fore_ = c;
  ApplyColors();
}
void Control::SetBackColor(const QColor& c) {
  back_ = c;
  ApplyColors();
}

void Control::ApplyColors() {
  QPalette p = self_.palette();
  p.setColor(QPalette::WindowText, fore_);
  p.setColor(QPalette::Window, back_);
  self_.setPalette(p);
}

void Control::SetFont(const QFont& f) { self_.setFont(f); }
void Control::SetFontName(const QString& family) {
  QFont f = self_.font();
  f.setFamily(family);
  self_.setFont(f);
}
void Control::SetFontSize(double points) {
  QFont f = self_.font();
  if (points > 0) f.setPointSizeF(points);
  self_.setFont(f);
}
void Control::SetFontBold(bool bold) {
  QFont f = self_.font();
  f.setBold(bold);
  self_.setFont(f);
}

void Control::SetMousePointer(int pointer) {
  pointer_ = pointer;
  switch (pointer) {
    case PointerArrow: self_.setCursor(Qt::ArrowCursor); break;
    case PointerCross: self_.setCursor(Qt::CrossCursor); break;
    case PointerIBeam: self_.setCursor(Qt::IBeamCursor); break;
    case PointerHourglass: self_.setCursor(Qt::WaitCursor); break;
    case PointerSizeAll: self_.setCursor(Qt::SizeAllCursor); break;
    case PointerCustom: self_.setCursor(Qt::PointingHandCursor); break;
    default: self_.unsetCursor(); break;
  }
}

void Control::ZOrder(int position) {
  if (container_) {
    if (position == SendToBack)
      container_->SendToBack(this);
    else
      container_->BringToFront(this);
    return;
  }
  if (position == SendToBack)
    self_.lower();
  else
    self_.raise();
}

void Control::StackAbove(Control& other) {
  if (!container_ || other.container_ != container_ || other.layer_ != layer_ || &other == this) return;
  container_->PlaceAbove(this, &other);
}

bool Control::SetPicture(const LazyPicture&, int) { return false; }

void Control::CopySettingsFrom(const Control& o) {
  o.SettleSize();
  size_pending_ = false;
  left_ = o.left_;
  top_ = o.top_;
  width_ = o.width_;
  height_ = o.height_;
  ApplyGeometry();
  SetEnabled(o.enabled_);
  SetCaption(o.Caption());
  fore_ = o.fore_;
  back_ = o.back_;
  ApplyColors();
  self_.setFont(o.self_.font());
  self_.setToolTip(o.self_.toolTip());
  SetMousePointer(o.pointer_);
  Click = o.Click;
  MouseDown = o.MouseDown;
  MouseMove = o.MouseMove;
  MouseUp = o.MouseUp;
}

void Control::HandlePress(QMouseEvent* e) {
  const int button = ButtonBit(e->button());
  if (button == ButtonLeft) pressed_left_ = true;
  if (MouseDown) MouseDown(button, ShiftState(e->modifiers()), e->position().x(), e->position().y());
}

void Control::HandleMove(QMouseEvent* e) {
  if (MouseMove)
    MouseMove(ButtonsHeld(e->buttons()), ShiftState(e->modifiers()), e->position().x(), e->position().y());
}

void Control::HandleRelease(QMouseEvent* e) {
  const int button = ButtonBit(e->button());
  const QPointF at = e->position();
  if (MouseUp) MouseUp(button, ShiftState(e->modifiers()), at.x(), at.y());
  // A click is a left press and release on the same control, as on the original forms.
  if (button == ButtonLeft && pressed_left_) {
    pressed_left_ = false;
    if (self_.rect().contains(at.toPoint()) && Click) Click();
  }
}

// ---- Container ----

Container::~Container() {
  for (StackSlot& s : graphic_) s.control->container_ = nullptr;
  for (StackSlot& s : windowed_) s.control->container_ = nullptr;
}

std::list<StackSlot>& Container::LayerOf(const Control* c) {
  return c->layer() == Layer::Windowed ? windowed_ : graphic_;
}

std::vector<Control*> Container::StackingOrder() const {
  std::vector<Control*> all;
  all.reserve(graphic_.size() + windowed_.size());
  for (const StackSlot& s : graphic_) all.push_back(s.control);
  for (const StackSlot& s : windowed_) all.push_back(s.control);
  return all;
}

void Container::RaiseInLayer(Control* c) {
  // A graphic control's top lies just under the lowest windowed control: one restack keeps every
  // windowed control above it.
  if (c->layer() == Layer::Graphic && !windowed_.empty())
    c->widget().stackUnder(&windowed_.front().control->widget());
  else
    c->widget().raise();
}

// A control added during a restack is not among the stacking it started from: the restack moves
// it into its place like any other control out of place.
void Container::Register(Control* c) {
  ++changes_;
  auto& v = LayerOf(c);
  c->stack_at_ = v.insert(v.end(), StackSlot{c});
  RaiseInLayer(c);
}

void Container::Unregister(Control* c) {
  ++changes_;
  if (restacking_ > 0) {
    const auto it = std::find(stacked_before_.begin(), stacked_before_.end(), &*c->stack_at_);
    if (it != stacked_before_.end()) stacked_before_.erase(it);
  }
  LayerOf(c).erase(c->stack_at_);
}

// A control already where it is sent changes nothing, neither the stacking nor its mark.
void Container::BringToFront(Control* c) {
  auto& v = LayerOf(c);
  if (std::next(c->stack_at_) == v.end()) return;
  ++changes_;
  v.splice(v.end(), v, c->stack_at_);
  if (restacking_ == 0) RaiseInLayer(c);
}

void Container::SendToBack(Control* c) {
  auto& v = LayerOf(c);
  if (c->stack_at_ == v.begin()) return;
  ++changes_;
  v.splice(v.begin(), v, c->stack_at_);
  if (restacking_ > 0) return;
  if (c->layer() == Layer::Graphic) {
    c->widget().lower();
    return;
  }
  // The back of the windowed layer is still above every graphic control.
  c->widget().stackUnder(&std::next(v.begin())->control->widget());
}

// The anchor stands in the same layer of this container (Control::StackAbove checks it).
void Container::PlaceAbove(Control* c, Control* anchor) {
  auto& v = LayerOf(c);
  if (std::next(anchor->stack_at_) == c->stack_at_) return;
  ++changes_;
  v.splice(std::next(anchor->stack_at_), v, c->stack_at_);
  if (restacking_ > 0) return;
  const auto above = std::next(c->stack_at_);
  if (above != v.end()) {
    c->widget().stackUnder(&above->control->widget());
  } else {
    RaiseInLayer(c);
  }
}

void Container::SlotsBottomUp(std::vector<StackSlot*>& out) {
  out.clear();
  for (StackSlot& s : graphic_) out.push_back(&s);
  for (StackSlot& s : windowed_) out.push_back(&s);
}

void Container::BeginRestack() {
  if (restacking_++ == 0) SlotsBottomUp(stacked_before_);
}

void Container::EndRestack() {
  if (restacking_ > 0 && --restacking_ == 0) RestackWidgets();
}

void Container::RestackWidgets() {
  SlotsBottomUp(wanted_);
  const int n = static_cast<int>(wanted_.size());
  for (int i = 0; i < n; ++i) wanted_[size_t(i)]->rank = i;
  // The wanted places in the order Qt stacks the widgets now.
  now_.clear();
  for (const StackSlot* s : stacked_before_) now_.push_back(s->rank);
  if (static_cast<int>(now_.size()) == n && std::is_sorted(now_.begin(), now_.end())) return;

  // The longest rising run of them can stay, every other widget moves.
  const int m = static_cast<int>(now_.size());
  tails_.clear();
  tail_at_.clear();
  previous_.assign(size_t(m), -1);
  for (int k = 0; k < m; ++k) {
    const int rank = now_[size_t(k)];
    // Most widgets stand above the run so far: they lengthen it without a search.
    if (tails_.empty() || rank > tails_.back()) {
      if (!tails_.empty()) previous_[size_t(k)] = tail_at_.back();
      tails_.push_back(rank);
      tail_at_.push_back(k);
      continue;
    }
    const int len = static_cast<int>(std::lower_bound(tails_.begin(), tails_.end(), rank) - tails_.begin());
    if (len > 0) previous_[size_t(k)] = tail_at_[size_t(len - 1)];
    tails_[size_t(len)] = rank;
    tail_at_[size_t(len)] = k;
  }
  stays_.assign(size_t(n), 0);
  for (int k = tail_at_.empty() ? -1 : tail_at_.back(); k >= 0; k = previous_[size_t(k)]) stays_[size_t(now_[size_t(k)])] = 1;

  // From the top down each widget that moves goes just under the one that follows it, which is
  // already in its place.
  for (int i = n - 1; i >= 0; --i) {
    if (stays_[size_t(i)]) continue;
    if (i + 1 < n)
      wanted_[size_t(i)]->control->widget().stackUnder(&wanted_[size_t(i + 1)]->control->widget());
    else
      wanted_[size_t(i)]->control->widget().raise();
  }
}

}  // namespace forms
