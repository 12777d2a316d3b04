/*
 * Gives the form controls their behaviour on top of Qt widgets: pictures, labels, lists, one-line
 * text boxes and a panel hosting another widget. Sizes that follow from content go through
 * Control::Move, and costly work waits until it is needed: a picture is decoded when painted, a
 * hidden label is measured when shown or when its size is asked for, and a hidden text box takes a
 * new font when shown or drawn. Text boxes share one application-wide setting, the cursor flash
 * time; the box that stops the blinking has to give it back on input, on a focus change or on
 * destruction.
 */
#include "forms/controls.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleHints>
#include <cmath>

namespace forms {

// ---- PictureControl ----

void DrawPicture(QWidget& widget, const QImage& picture, bool stretch) {
  // Returning before the painter exists leaves just the widget's background for a control without
  // a picture.
  if (picture.isNull()) return;
  QPainter p(&widget);
  if (stretch) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(widget.rect(), picture);
  } else {
    // Unscaled from the top left corner: a 200 by 100 picture in a 50 by 50 widget shows its first
    // 50 columns and rows.
    p.drawImage(0, 0, picture);
  }
}

void PictureControl::FitToPicture() {
  // The size comes from the picture's header: a picture never drawn is never decoded.
  if (FitsPicture() && !picture_.isNull()) Move(Left(), Top(), picture_.size().width(), picture_.size().height());
}

bool PictureControl::SetPicture(const LazyPicture& picture, int id) {
  // The same picture loaded again (a step that shows its picture on every pass) draws nothing new.
  const bool same = picture == picture_;
  if (!same) picture_ = picture;
  // The id and the fit are applied even for an equal picture, since it may come under another id
  // or the control may have been resized meanwhile.
  SetPictureId(id);
  FitToPicture();
  if (!same) update();
  return true;
}

void PictureControl::ClearPicture() {
  // There is no refit here, so the control keeps the size the last picture gave it.
  picture_ = LazyPicture();
  SetPictureId(-1);
  update();
}

void PictureControl::CopySettingsFrom(const Control& other) {
  Control::CopySettingsFrom(other);
  if (auto* o = dynamic_cast<const PictureControl*>(&other)) {
    // Assigned directly instead of through SetPicture, which could refit the control and replace
    // the size taken from the source.
    picture_ = o->picture_;
    SetPictureId(o->PictureId());
    update();
  }
}

void PictureControl::paintEvent(QPaintEvent*) { DrawPicture(*this, picture_.Image(), StretchesPicture()); }

// ---- PictureBox ----

PictureBox::PictureBox(Container* container) : PictureControl(container), Container(static_cast<QWidget&>(*this)) {
  // Without this Qt would not paint the Window colour that ApplyColors sets.
  setAutoFillBackground(true);
  ApplyColors();
}

void PictureBox::ApplyColors() {
  QPalette p = palette();
  p.setColor(QPalette::Window, BackColor());
  p.setColor(QPalette::WindowText, ForeColor());
  setPalette(p);
}

void PictureBox::SetAutoSize(bool on) {
  autosize_ = on;
  FitToPicture();
}

void PictureBox::CopySettingsFrom(const Control& other) {
  // Written straight to the field, because SetAutoSize would fit the box to the picture it still
  // holds, before the source's picture arrives.
  if (auto* o = dynamic_cast<const PictureBox*>(&other)) autosize_ = o->autosize_;
  PictureControl::CopySettingsFrom(other);
}

// ---- Image ----

void Image::SetStretch(bool on) {
  stretch_ = on;
  FitToPicture();
  update();
}

void Image::CopySettingsFrom(const Control& other) {
  if (auto* o = dynamic_cast<const Image*>(&other)) stretch_ = o->stretch_;
  PictureControl::CopySettingsFrom(other);
}

// ---- Label ----

Label::Label(Container* container) : ControlWidget<QLabel>(container, Layer::Graphic) {
  // Captions are shown literally; Qt's automatic detection could otherwise take text with tags for
  // rich text.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetBackStyle(BackOpaque);
}

void Label::SetCaption(const QString& t) {
  setText(t);
  if (autosize_) RequestFit();
}

void Label::SetAlignment(int a) {
  SettleSize();
  alignment_ = a;
  // Values other than right and centre fall back to left, and the text stays at the top in each
  // case.
  Qt::Alignment h = a == AlignRightJustify ? Qt::AlignRight : a == AlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  setAlignment(h | Qt::AlignTop);
}

void Label::SetBackStyle(int style) {
  back_style_ = style == BackTransparent ? BackTransparent : BackOpaque;
  setAutoFillBackground(back_style_ == BackOpaque);
  update();
}

void Label::SetAutoSize(bool on) {
  SettleSize();  // a fit still pending measures the text as it stands, unwrapped
  autosize_ = on;
  setWordWrap(!on);
  if (on) RequestFit();
}

// While the label or a parent is hidden the fit is only noted, so a run of caption and font
// changes costs one measurement.
void Label::RequestFit() {
  if (isVisible())
    FitToText();
  else
    SetSizePending(true);
}

void Label::showEvent(QShowEvent* e) {
  // Settled before the label appears, so that its first paint already has the fitted size.
  SettleSize();
  QLabel::showEvent(e);
}

void Label::FitToText() {
  const QSize s = sizeHint();
  Move(Left(), Top(), s.width(), s.height());
}

void Label::ApplyColors() {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ForeColor());
  p.setColor(QPalette::Window, BackColor());
  setPalette(p);
}

void Label::changeEvent(QEvent* e) {
  // QLabel takes in the new font first; the size hint used by the fit depends on it.
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange && autosize_) RequestFit();
}

void Label::CopySettingsFrom(const Control& other) {
  if (auto* o = dynamic_cast<const Label*>(&other)) {
    autosize_ = false;  // the copied size is element 0's
    SetAlignment(o->alignment_);
    SetBackStyle(o->back_style_);
    setWordWrap(o->wordWrap());
  }
  Control::CopySettingsFrom(other);
  // Restored only after the base copy, so that caption or font changes made during it cannot start
  // a fit.
  if (auto* o = dynamic_cast<const Label*>(&other)) autosize_ = o->autosize_;
}

// ---- ListBox ----

ListBox::ListBox(Container* container) : ControlWidget<QListWidget, true>(container, Layer::Windowed) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With per-item scrolling the scroll bar's value is an item index, which TopIndex and
  // SetTopIndex rely on; the bars keep that value though they are not shown.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  // Lines are picked with the mouse; keyboard focus would only draw a focus frame on the table.
  setFocusPolicy(Qt::NoFocus);
  ApplyColors();
}

void ListBox::AddItem(const QString& text, int index) {
  auto* it = new QListWidgetItem(text);
  // One line is one em plus a pixel, as with the forms' bitmap fonts; the CJK faces' larger line
  // spacing would otherwise clip the text of a one-line list box.
  const QFont f = font();
  const double em_px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * logicalDpiY() / 72.0;
  it->setSizeHint(QSize(0, static_cast<int>(std::lround(em_px)) + 1));
  // A negative index or one past the end appends.
  if (index < 0 || index > count())
    addItem(it);
  else
    insertItem(index, it);
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) {
    qWarning("ListBox::RemoveItem: index %d outside 0..%d", index, count() - 1);
    return;
  }
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete takeItem(index);
}

void ListBox::Clear() { clear(); }

QString ListBox::List(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? it->text() : QString();
}

int ListBox::TopIndex() const {
  // Qt puts off the layout after items change; until it runs, the scroll bar's range and value may
  // still be those of the earlier contents.
  const_cast<ListBox*>(this)->executeDelayedItemsLayout();
  return verticalScrollBar()->value();
}

void ListBox::SetTopIndex(int index) {
  executeDelayedItemsLayout();
  // The scroll bar clamps the value: with 10 lines and room for 4, asking for 9 gives 6.
  verticalScrollBar()->setValue(index);
}

void ListBox::ApplyColors() {
  QPalette p = palette();
  p.setColor(QPalette::Base, BackColor());
  p.setColor(QPalette::Window, BackColor());
  p.setColor(QPalette::Text, ForeColor());
  p.setColor(QPalette::WindowText, ForeColor());
  setPalette(p);
}

void ListBox::CopySettingsFrom(const Control& other) { Control::CopySettingsFrom(other); }

// ---- TextBox ----

TextBox::TextBox(Container* container) : ControlWidget<QLineEdit, true>(container, Layer::Windowed) {
  setFrame(false);
  ApplyColors();
  for (QObject* child : children()) {
    // The object that runs the caret's blink timer is private to Qt, so it is found by class name
    // and watched through an event filter.
    if (child->inherits("QWidgetLineControl")) {
      line_control_ = child;
      child->installEventFilter(this);
    }
  }
}

// The flash time belongs to the whole application; a box destroyed while holding it would leave
// the other text fields without a blink.
TextBox::~TextBox() { ReleaseCaret(); }

bool TextBox::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::FocusOut:  // the application's flash time goes back before another widget has the focus
      // Typing, a click or a focus change starts the count again, and blinking is restored before
      // the line edit handles the event.
      caret_toggles_ = 0;
      ReleaseCaret();
      break;
    default: break;
  }
  return ControlWidget<QLineEdit, true>::event(e);
}

bool TextBox::eventFilter(QObject* watched, QEvent* e) {
  // The count comes last in the condition, so it rises only on timer events of a focused box whose
  // caret still blinks.
  if (watched == line_control_ && e->type() == QEvent::Timer && hasFocus() && !CaretHeld() &&
      ++caret_toggles_ >= kCaretBlinkToggles) {
    HoldCaret();
    return true;  // this blink is not drawn: the caret stays shown
  }
  return ControlWidget<QLineEdit, true>::eventFilter(watched, e);
}

void TextBox::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange && !isVisible()) {
    // Several font changes made while hidden collapse into one, applied by ApplyPendingFont.
    font_pending_ = true;
    QWidget::changeEvent(e);  // what the line edit does past handing the font to its line
    return;
  }
  if (e->type() == QEvent::FontChange) font_pending_ = false;
  ControlWidget<QLineEdit, true>::changeEvent(e);
}

void TextBox::ApplyPendingFont() {
  if (!font_pending_) return;
  font_pending_ = false;
  QEvent change(QEvent::FontChange);
  // Calls the base handler directly: when a hidden box is being rendered, this class's own
  // changeEvent would only postpone the font again.
  ControlWidget<QLineEdit, true>::changeEvent(&change);
}

void TextBox::showEvent(QShowEvent* e) {
  ApplyPendingFont();
  ControlWidget<QLineEdit, true>::showEvent(e);
}

// A hidden box drawn on purpose (a window rendered before it is shown) draws in its own font.
void TextBox::paintEvent(QPaintEvent* e) {
  ApplyPendingFont();
  ControlWidget<QLineEdit, true>::paintEvent(e);
}

void TextBox::HoldCaret() {
  QStyleHints* hints = QGuiApplication::styleHints();
  const int flash = hints->cursorFlashTime();
  // Blinking is already off, so there is no flash time to save.
  if (flash <= 0) return;
  held_flash_ms_ = flash;
  hints->setCursorFlashTime(0);
}

void TextBox::ReleaseCaret() {
  if (!CaretHeld()) return;
  const int flash = held_flash_ms_;
  // Cleared before the setter runs, because that emits its change signal at once.
  held_flash_ms_ = 0;
  QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

void TextBox::SetMaxLength(int n) {
  max_length_ = n < 0 ? 0 : n;
  // Zero means no limit of its own, which becomes 32767, the line edit's default; max_length_
  // keeps the zero so that copies inherit it.
  setMaxLength(max_length_ == 0 ? 32767 : max_length_);
}

void TextBox::ApplyColors() {
  QPalette p = palette();
  p.setColor(QPalette::Base, BackColor());
  p.setColor(QPalette::Text, ForeColor());
  setPalette(p);
}

void TextBox::CopySettingsFrom(const Control& other) {
  Control::CopySettingsFrom(other);
  if (auto* o = dynamic_cast<const TextBox*>(&other)) SetMaxLength(o->max_length_);
}

// ---- Host ----

Host::Host(Container* container) : ControlWidget<QWidget>(container, Layer::Windowed) {}

void Host::SetContent(QWidget* content) {
  // The host owns its content: the old widget is deleted here, and passing null leaves the host
  // empty.
  delete content_;
  content_ = content;
  if (content_) {
    content_->setParent(this);
    content_->setGeometry(rect());
    // setParent hides a widget, so it has to be shown again explicitly.
    content_->show();
  }
}

void Host::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
}

}  // namespace forms
