#pragma once
// The kinds of control the table window and the dialogs use, each a real widget with the shared
// properties of Control.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include "forms/control.h"

namespace forms {

// What a picture box and an image share: the picture loaded, its resource id, the rule that the
// control takes each picture's size unless it stretches or sizes itself otherwise, and the drawing.
class PictureControl : public ControlWidget<QWidget> {
 public:
  explicit PictureControl(Container* container) : ControlWidget<QWidget>(container, Layer::Graphic) {}
  using Control::SetPicture;
  bool SetPicture(const LazyPicture& picture, int id) override;
  void ClearPicture() override;
  const LazyPicture* PictureData() const override { return &picture_; }
  void CopySettingsFrom(const Control& other) override;

 protected:
  // True while the control takes the size of each picture loaded.
  virtual bool FitsPicture() const = 0;
  // True while the picture is drawn at the control's size.
  virtual bool StretchesPicture() const { return false; }
  void FitToPicture();
  void paintEvent(QPaintEvent*) override;

 private:
  LazyPicture picture_;
};

// A picture box: a container that draws its picture unscaled at its top left corner, over its
// back colour. With AutoSize it takes the size of each picture loaded.
class PictureBox : public PictureControl, public Container {
 public:
  explicit PictureBox(Container* container);
  bool AutoSize() const { return autosize_; }
  void SetAutoSize(bool on);
  void CopySettingsFrom(const Control& other) override;

 protected:
  bool FitsPicture() const override { return autosize_; }
  void ApplyColors() override;

 private:
  bool autosize_ = false;
};

// An image control. Without Stretch it takes the size of each picture loaded; with Stretch it
// shows the picture at its own size. Transparent picture pixels show what lies below.
class Image : public PictureControl {
 public:
  explicit Image(Container* container) : PictureControl(container) {}
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  void CopySettingsFrom(const Control& other) override;

 protected:
  bool FitsPicture() const override { return !stretch_; }
  bool StretchesPicture() const override { return stretch_; }
  void ApplyColors() override {}

 private:
  bool stretch_ = false;
};

// Draws a picture on a widget: at the top left corner, or at the widget's size when stretched.
void DrawPicture(QWidget& widget, const QImage& picture, bool stretch);

// Label alignment values.
enum Alignment : int { AlignLeftJustify = 0, AlignRightJustify = 1, AlignCenter = 2 };
// Label back styles.
enum BackStyle : int { BackTransparent = 0, BackOpaque = 1 };

// A label. Its caption is always plain text: other players' names and words reach labels.
// With AutoSize it takes its text's size; while it is hidden the text is measured only when it is
// shown or its size is read, so that a window built before it is shown measures no text.
class Label : public ControlWidget<QLabel> {
 public:
  explicit Label(Container* container);
  QString Caption() const override { return text(); }
  void SetCaption(const QString& text) override;
  int Alignment() const { return alignment_; }
  void SetAlignment(int a);
  int BackStyle() const { return back_style_; }
  void SetBackStyle(int style);
  bool AutoSize() const { return autosize_; }
  void SetAutoSize(bool on);
  void CopySettingsFrom(const Control& other) override;

 protected:
  void ApplyColors() override;
  void ApplyPendingSize() override { FitToText(); }
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // Fits now when shown, otherwise once the size is needed.
  void RequestFit();
  void FitToText();
  int alignment_ = AlignLeftJustify;
  int back_style_ = BackOpaque;
  bool autosize_ = false;
};

// A list box of plain-text lines.
class ListBox : public ControlWidget<QListWidget, true> {
 public:
  explicit ListBox(Container* container);
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  QString List(int index) const;
  // The first line shown.
  int TopIndex() const;
  void SetTopIndex(int index);
  int ListIndex() const { return currentRow(); }
  void SetListIndex(int index) { setCurrentRow(index); }
  void CopySettingsFrom(const Control& other) override;

 protected:
  void ApplyColors() override;
};

// A one-line text box. Its caret blinks while the player uses it; kCaretBlinkToggles blinks after
// the last key, click or focus it stops, shown, so that a box waiting with the focus (the chat
// line at the table) repaints nothing until the player comes back to it. While it is hidden a new
// font is given to its line only when it is shown: the line's layout with a new face is work a
// window built before it is shown need not wait for.
class TextBox : public ControlWidget<QLineEdit, true> {
 public:
  // Half-periods of the blink: 20 are 10 s at the usual flash time of 1 s.
  static constexpr int kCaretBlinkToggles = 20;

  explicit TextBox(Container* container);
  ~TextBox() override;
  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }
  QString Caption() const override { return text(); }
  void SetCaption(const QString& t) override { setText(t); }
  int MaxLength() const { return max_length_; }
  // 0 means no limit.
  void SetMaxLength(int n);
  void CopySettingsFrom(const Control& other) override;
  // True while the caret stands still after the blinks above.
  bool CaretHeld() const { return held_flash_ms_ > 0; }

 protected:
  void ApplyColors() override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void ApplyPendingFont();
  void HoldCaret();
  void ReleaseCaret();

  // True while the line still lays its text out in a font the box no longer has.
  bool font_pending_ = false;
  int max_length_ = 0;
  // Qt's editing engine of the line, whose timer events are the caret's blinks.
  QObject* line_control_ = nullptr;
  int caret_toggles_ = 0;
  // The application's flash time, kept while this box holds the caret still (the flash time is
  // then 0, which Qt's line editing reads as a caret shown without blinking); 0 otherwise.
  int held_flash_ms_ = 0;
};

// A windowed panel that hosts another widget filling it: the web panels and the animated picture
// control sit in one, so they keep the windowed layer's place above pictures and labels.
class Host : public ControlWidget<QWidget> {
 public:
  explicit Host(Container* container);
  QWidget* Content() const { return content_; }
  // Takes ownership; the content follows the host's size.
  void SetContent(QWidget* content);

 protected:
  void resizeEvent(QResizeEvent*) override;
  void ApplyColors() override {}

 private:
  QWidget* content_ = nullptr;
};

}  // namespace forms
