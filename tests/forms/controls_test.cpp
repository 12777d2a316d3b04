// The form controls on real widgets (offscreen platform): geometry, pictures, stacking, arrays,
// labels, list boxes and the mouse events.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontInfo>
#include <QStyleHints>
#include <QTest>
#include <QTimerEvent>

#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/deferred_control.h"
#include "forms/fonts.h"
#include "forms/window.h"

using namespace forms;

namespace {

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

QImage Solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

// A shown window holding one 200 x 150 picture box with a blue back colour.
struct Table {
  Table() {
    pic = new PictureBox(&window);
    pic->Move(0, 0, 200, 150);
    pic->SetBackColor(Rgb(0, 0, 255));
    window.resize(200, 150);
    window.show();
  }
  QRgb PixelAt(int x, int y) { return pic->grab().toImage().pixel(x, y) & 0xFFFFFF; }
  // The widgets on the picture box from the bottom up, as Qt stacks them.
  std::vector<QWidget*> QtOrder() {
    std::vector<QWidget*> out;
    for (QObject* o : pic->children())
      if (auto* w = qobject_cast<QWidget*>(o)) out.push_back(w);
    return out;
  }
  Window window;
  PictureBox* pic;
};

// Qt's editing engine inside a line edit: its timer events are the caret's blinks.
QObject* LineControl(QLineEdit& edit) {
  for (QObject* child : edit.children())
    if (child->inherits("QWidgetLineControl")) return child;
  return nullptr;
}

int TimersOf(QObject* o) { return static_cast<int>(QAbstractEventDispatcher::instance()->registeredTimers(o).size()); }

// Pixels of the box not in its back colour: with no text, the caret's.
int CaretPixels(TextBox& box) {
  const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xFFFFFF) != (box.BackColor().rgb() & 0xFFFFFF);
  return n;
}

}  // namespace

TEST(FormControls, GeometryKeepsFractionsAndShowsTheirRounding) {
  Table t;
  auto* img = new Image(t.pic);
  img->Move(-2.1875, 511.875, 81.40625, 99.84375);
  EXPECT_DOUBLE_EQ(img->Left(), -2.1875);
  EXPECT_DOUBLE_EQ(img->Top(), 511.875);
  EXPECT_DOUBLE_EQ(img->Width(), 81.40625);
  EXPECT_DOUBLE_EQ(img->Height(), 99.84375);
  EXPECT_EQ(img->geometry(), QRect(-2, 512, 81, 100));
  img->SetLeft(728.125);
  img->SetHeight(12.5);
  EXPECT_EQ(img->geometry(), QRect(728, 512, 81, 13));
  img->SetWidth(-5);  // a negative size shows as empty, never as a broken widget
  EXPECT_EQ(img->geometry().width(), 0);
}

TEST(FormControls, PicturesSizeTheControlUnlessItStretches) {
  Table t;
  auto* plain = new Image(t.pic);
  plain->Move(0, 0, 50, 30);
  ASSERT_TRUE(plain->SetPicture(Solid(20, 10, Qt::red), 101));
  EXPECT_EQ(plain->Width(), 20);
  EXPECT_EQ(plain->Height(), 10);
  EXPECT_EQ(plain->PictureId(), 101);

  auto* stretched = new Image(t.pic);
  stretched->SetStretch(true);
  stretched->Move(100, 50, 40, 40);
  stretched->SetPicture(Solid(4, 4, Qt::green), 877);
  EXPECT_EQ(stretched->Width(), 40);
  EXPECT_EQ(t.PixelAt(135, 85), Rgb(0, 255, 0));  // the picture fills the control
  EXPECT_EQ(t.PixelAt(15, 5), Rgb(255, 0, 0));
  EXPECT_EQ(t.PixelAt(25, 5), Rgb(0, 0, 255));  // beyond the unstretched picture: the back colour

  // Turning stretch off gives the control its picture's size again.
  stretched->SetStretch(false);
  EXPECT_EQ(stretched->Width(), 4);

  // A label has no picture property: it refuses and stays as it was.
  auto* label = new Label(t.pic);
  EXPECT_FALSE(label->SetPicture(Solid(5, 5, Qt::red), 1));
  EXPECT_EQ(label->PictureId(), -1);
}

TEST(FormControls, WindowedControlsStayAbovePicturesAndLabels) {
  Table t;
  auto* list = new ListBox(t.pic);
  auto* text = new TextBox(t.pic);
  auto* host = new Host(t.pic);
  auto* a = new Image(t.pic);
  auto* b = new Label(t.pic);
  // Created last, the graphic controls still lie under the windowed ones.
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{a, b, list, text, host}));

  a->ZOrder(BringToFront);
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{b, a, list, text, host}));
  list->ZOrder(BringToFront);
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{b, a, text, host, list}));
  host->ZOrder(SendToBack);
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{b, a, host, text, list}));
  a->ZOrder(SendToBack);
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{a, b, host, text, list}));
  std::vector<Control*> expected{a, b, host, text, list};
  EXPECT_EQ(t.pic->StackingOrder(), expected);

  // On screen: a list box overlapping a picture brought to the front still covers it.
  auto* top = new ListBox(t.pic);
  top->SetBackColor(Rgb(0, 0, 0));
  top->Move(10, 10, 40, 40);
  auto* pict = new Image(t.pic);
  pict->SetPicture(Solid(40, 40, Qt::yellow), 5);
  pict->Move(30, 30);
  pict->ZOrder(BringToFront);
  EXPECT_EQ(t.PixelAt(35, 35), Rgb(0, 0, 0));
  EXPECT_EQ(t.PixelAt(60, 60), Rgb(255, 255, 0));
  // Among graphic controls the last brought to the front lies on top.
  auto* under = new Image(t.pic);
  under->SetPicture(Solid(10, 10, Qt::red), 6);
  under->Move(60, 60);
  EXPECT_EQ(t.PixelAt(62, 62), Rgb(255, 0, 0));
  pict->ZOrder(BringToFront);
  EXPECT_EQ(t.PixelAt(62, 62), Rgb(255, 255, 0));
}

// A restack in one pass leaves the widgets as the same steps taken one by one would, also when a
// control is added or removed on the way.
TEST(FormControls, ARestackInOnePassStacksTheWidgetsAsStepByStep) {
  struct Step {
    int control;
    int op;  // 0 to the front, 1 to the back, 2 just above control 0, 3 a new picture, 4 deleted
  };
  const std::vector<std::vector<Step>> runs = {
      {},
      {{3, 0}},
      {{0, 1}, {5, 0}, {2, 0}, {7, 1}},
      {{6, 0}, {1, 0}, {4, 2}, {3, 1}, {6, 1}, {2, 2}},
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
      {{7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
      {{7, 0}, {0, 1}, {1, 2}},  // each already where it is sent
      {{2, 0}, {0, 3}, {5, 1}, {8, 1}, {1, 0}},
      {{4, 0}, {6, 4}, {1, 1}, {3, 0}, {2, 4}, {0, 3}, {7, 1}, {0, 3}, {9, 0}, {8, 4}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    SCOPED_TRACE(r);
    Table stepwise, batched;
    auto make = [](PictureBox* pic) {
      std::vector<Control*> cs;
      for (int k = 0; k < 8; ++k) {
        if (k == 3 || k == 6)
          cs.push_back(new ListBox(pic));
        else
          cs.push_back(new Image(pic));
      }
      return cs;
    };
    std::vector<Control*> a = make(stepwise.pic), b = make(batched.pic);
    auto apply = [](std::vector<Control*>& cs, PictureBox* pic, const Step& s) {
      if (s.op == 3) {
        cs.push_back(new Image(pic));
        return;
      }
      Control*& c = cs.at(size_t(s.control));
      if (s.op == 4) {
        delete &c->widget();
        c = nullptr;
      } else if (s.op == 2) {
        c->StackAbove(*cs[0]);
      } else {
        c->ZOrder(s.op);
      }
    };
    for (const Step& s : runs[r]) apply(a, stepwise.pic, s);
    {
      const RestackScope scope(batched.pic);
      for (const Step& s : runs[r]) apply(b, batched.pic, s);
    }
    std::vector<int> qt_a, qt_b, list_b;
    auto index_of = [](const std::vector<Control*>& cs, const void* w) {
      for (size_t k = 0; k < cs.size(); ++k)
        if (cs[k] && (&cs[k]->widget() == w || cs[k] == w)) return int(k);
      return -1;
    };
    for (QWidget* w : stepwise.QtOrder()) qt_a.push_back(index_of(a, w));
    for (QWidget* w : batched.QtOrder()) qt_b.push_back(index_of(b, w));
    for (Control* c : batched.pic->StackingOrder()) list_b.push_back(index_of(b, c));
    EXPECT_EQ(qt_b, qt_a);
    EXPECT_EQ(list_b, qt_a);
  }
}

// A control sent where it already is moves nothing, so a stacking marked stays marked; a real move
// or a new control ends the mark.
TEST(FormControls, AStackingMarkLastsUntilTheStackingChanges) {
  Table t;
  auto* bottom = new Image(t.pic);
  auto* middle = new Image(t.pic);
  auto* top = new Image(t.pic);
  auto* list = new ListBox(t.pic);
  t.pic->MarkStacking();
  top->ZOrder(BringToFront);
  bottom->ZOrder(SendToBack);
  middle->StackAbove(*bottom);
  list->ZOrder(SendToBack);
  EXPECT_TRUE(t.pic->StackingMarked());
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{bottom, middle, top, list}));

  middle->ZOrder(BringToFront);
  EXPECT_FALSE(t.pic->StackingMarked());
  t.pic->MarkStacking();
  new Label(t.pic);
  EXPECT_FALSE(t.pic->StackingMarked());
}

TEST(FormControls, LoadedArrayElementsCopyElementZeroHidden) {
  Table t;
  ControlArray<Image> tiles;
  auto& first = tiles.Design(0, new Image(t.pic));
  first.SetStretch(true);
  first.Move(12.5, 7.25, 36, 50);
  first.SetPicture(Solid(8, 8, Qt::white), 208);
  first.SetMousePointer(PointerCustom);
  first.SetToolTipText(QStringLiteral("单击打开您的道具仓库"));
  first.SetFontSize(18);
  std::vector<int> clicks;
  tiles.OnClick([&](int i) { clicks.push_back(i); });

  auto* later = new Image(t.pic);  // designed after element 0
  Image& e = tiles.Load(5);
  EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{&first, &e, later}));  // just above element 0
  EXPECT_FALSE(e.Visible());
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(e.Index(), 5);
  EXPECT_DOUBLE_EQ(e.Left(), 12.5);
  EXPECT_DOUBLE_EQ(e.Top(), 7.25);
  EXPECT_EQ(e.Width(), 36);
  EXPECT_TRUE(e.Stretch());
  EXPECT_EQ(e.PictureId(), 208);
  EXPECT_EQ(e.MousePointer(), PointerCustom);
  EXPECT_EQ(e.ToolTipText(), first.ToolTipText());
  EXPECT_EQ(e.FontSize(), 18);
  EXPECT_EQ(e.container(), t.pic);
  EXPECT_EQ(&tiles.Load(5), &e);  // a second load names the same element
  EXPECT_TRUE(tiles.Exists(5));
  EXPECT_FALSE(tiles.Exists(4));
  EXPECT_EQ(tiles.UBound(), 5);

  e.SetVisible(true);
  e.Move(100, 100);
  QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks, (std::vector<int>{5, 0}));

  // An element whose widget has gone names no control, but its index still counts.
  delete &e;
  EXPECT_FALSE(tiles.Exists(5));
  EXPECT_EQ(tiles.Find(5), nullptr);
  EXPECT_EQ(tiles.UBound(), 5);
}

TEST(FormControls, LabelsShowPlainTextOnATransparentBack) {
  Table t;
  auto* l = new Label(t.pic);
  l->SetBackStyle(BackTransparent);
  l->SetForeColor(Rgb(0, 255, 0));
  l->SetAlignment(AlignCenter);
  l->Move(0, 0, 120, 30);
  l->SetCaption(QStringLiteral("<b>玩家</b><img src=x>"));
  EXPECT_EQ(l->textFormat(), Qt::PlainText);
  EXPECT_EQ(l->Caption(), QStringLiteral("<b>玩家</b><img src=x>"));
  EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(t.PixelAt(1, 28), Rgb(0, 0, 255));  // the picture box shows through
  l->SetBackStyle(BackOpaque);
  l->SetBackColor(Rgb(10, 20, 30));
  EXPECT_EQ(t.PixelAt(1, 28), Rgb(10, 20, 30));

  auto* fit = new Label(t.pic);
  fit->SetAutoSize(true);
  fit->SetCaption(QStringLiteral("东南西北"));
  const double w = fit->Width();
  fit->SetCaption(QStringLiteral("东南西北东南西北"));
  EXPECT_GT(fit->Width(), w);
}

TEST(FormControls, ListBoxLinesAndTopIndex) {
  Table t;
  auto* l = new ListBox(t.pic);
  l->Move(0, 0, 100, 40);
  for (int i = 0; i < 10; ++i) l->AddItem(QString::number(i));
  l->AddItem(QStringLiteral("first"), 0);
  EXPECT_EQ(l->ListCount(), 11);
  EXPECT_EQ(l->List(0), QStringLiteral("first"));
  EXPECT_EQ(l->List(99), QString());
  l->SetTopIndex(4);
  EXPECT_EQ(l->TopIndex(), 4);
  l->RemoveItem(50);  // ignored
  l->RemoveItem(0);
  EXPECT_EQ(l->ListCount(), 10);
  l->Clear();
  EXPECT_EQ(l->ListCount(), 0);
  EXPECT_EQ(l->TopIndex(), 0);

  auto* box = new TextBox(t.pic);
  box->SetMaxLength(3);
  QTest::keyClicks(box, "abcdef");
  EXPECT_EQ(box->Text(), "abc");
}

TEST(FormControls, MouseEventsCarryButtonShiftAndPlace) {
  Table t;
  auto* img = new Image(t.pic);
  img->Move(10, 10, 50, 50);
  QStringList log;
  auto rec = [&](const char* name) {
    return [&log, name](int b, int s, double x, double y) {
      log << QStringLiteral("%1 %2 %3 %4 %5").arg(name).arg(b).arg(s).arg(x).arg(y);
    };
  };
  img->MouseDown = rec("down");
  img->MouseUp = rec("up");
  img->MouseMove = rec("move");
  img->Click = [&] { log << "click"; };
  QTest::mouseClick(img, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
  EXPECT_EQ(log, (QStringList{"down 1 1 7 9", "up 1 1 7 9", "click"}));
  log.clear();
  QTest::mouseClick(img, Qt::RightButton, Qt::ControlModifier, QPoint(1, 2));
  EXPECT_EQ(log, (QStringList{"down 2 2 1 2", "up 2 2 1 2"}));  // no click for the right button
  log.clear();
  QTest::mouseMove(img, QPoint(20, 21));
  ASSERT_FALSE(log.isEmpty());
  // QTest keeps the last click's modifier for moves; the button and place are what count here.
  EXPECT_TRUE(log.last().startsWith("move 0 ") && log.last().endsWith(" 20 21")) << log.last().toStdString();
  log.clear();
  // A release outside the control is no click.
  QTest::mousePress(img, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(70, 5));
  EXPECT_EQ(log.size(), 2);
  // A disabled control hears nothing.
  log.clear();
  img->SetEnabled(false);
  QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(log.isEmpty());
}

TEST(FormFonts, WindowsFontNamesResolveToInstalledCjkFonts) {
  InstallFontSubstitutions();
  for (const char* name : {"宋体", "楷体_GB2312", "隶书", "华文新魏"}) {
    SCOPED_TRACE(name);
    QFont f(QString::fromUtf8(name), 12);
    const QString family = QFontInfo(f).family();
    EXPECT_TRUE(family.contains("CJK") || family.startsWith("AR PL")) << family.toStdString();
  }
}

TEST(FormControls, AFocusedTextBoxStopsBlinkingWithItsCaretShownUntilThePlayerComesBack) {
  Table t;
  auto* box = new TextBox(t.pic);
  box->Move(10, 10, 120, 24);
  box->SetBackColor(QColor(0, 0, 0));
  box->SetForeColor(QColor(128, 255, 255));
  auto* other = new TextBox(t.pic);
  other->Move(10, 60, 120, 24);
  QApplication::setActiveWindow(&t.window);
  box->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(box->hasFocus());
  QObject* control = LineControl(*box);
  ASSERT_TRUE(control);
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  ASSERT_GT(flash, 0);
  auto blink = [&](int toggles) {
    for (int i = 0; i < toggles; ++i) {
      QTimerEvent toggle(0);
      QCoreApplication::sendEvent(control, &toggle);
    }
  };

  EXPECT_EQ(CaretPixels(*other), 0) << "a box without the focus shows no caret";
  EXPECT_EQ(TimersOf(control), 1) << "the caret blinks while the box is in use";
  blink(TextBox::kCaretBlinkToggles - 1);
  EXPECT_EQ(TimersOf(control), 1);
  blink(1);
  EXPECT_EQ(TimersOf(control), 0) << "no blink timer, no repaint";
  EXPECT_TRUE(box->CaretHeld());
  EXPECT_GT(CaretPixels(*box), 0) << "the caret stays shown";

  // A key brings the blink back, with the caret shown as the player types.
  QTest::keyClick(box, Qt::Key_A);
  EXPECT_EQ(box->Text(), "a");
  box->SetText(QString());
  EXPECT_GT(CaretPixels(*box), 0);
  EXPECT_FALSE(box->CaretHeld());
  EXPECT_EQ(TimersOf(control), 1);
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash);

  // Held again, then the focus moves on: the next box blinks at the application's flash time.
  blink(TextBox::kCaretBlinkToggles);
  EXPECT_EQ(TimersOf(control), 0);
  other->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(other->hasFocus());
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash);
  EXPECT_EQ(TimersOf(LineControl(*other)), 1);
  EXPECT_EQ(TimersOf(control), 0);
}

// A deferred box is no line edit until its first use, which finds it where its stand-in was put,
// shown or hidden as set and in the stand-in's rank, though the controls around it moved since.
TEST(FormControls, ADeferredTextBoxIsBuiltAtItsFirstUseInItsStandInsPlace) {
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    Table t;
    auto* below = new ListBox(t.pic);
    Deferred<TextBox> box;
    box.Prepare(t.pic, [](TextBox& b) {
      b.SetBackColor(Rgb(255, 0, 0));
      b.SetMaxLength(5);
    });
    auto* above = new Host(t.pic);
    box.Slot().Move(20, 30, 60, 25);
    box.Slot().SetVisible(visible);
    below->ZOrder(BringToFront);
    above->ZOrder(SendToBack);
    EXPECT_TRUE(t.pic->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(t.PixelAt(76, 50), Rgb(0, 0, 255)) << "the stand-in draws nothing";

    box->SetText(QStringLiteral("abcdefg"));
    ASSERT_TRUE(box.Built());
    EXPECT_EQ(box->Text(), "abcde");
    EXPECT_EQ(t.pic->findChildren<QLineEdit*>(), QList<QLineEdit*>{box.get()});
    EXPECT_EQ(box->geometry(), QRect(20, 30, 60, 25));
    EXPECT_EQ(box->Visible(), visible);
    EXPECT_EQ(t.PixelAt(76, 50), visible ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
    EXPECT_EQ(t.QtOrder(), (std::vector<QWidget*>{above, box.get(), below}));
    EXPECT_EQ(t.pic->StackingOrder(), (std::vector<Control*>{above, box.get(), below}));
    EXPECT_EQ(&box.Slot(), box.get());
  }
}
