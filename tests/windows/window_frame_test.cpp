/*
 * Runs the started table window and checks the frame around it: where its parts lie, which
 * pictures its buttons show, what they click and how the drag strip moves the window. Each test
 * builds a FramedWindow of its own, which loads the form through Form_Load, then sends mouse
 * events straight to the widgets. The screen size decides what can be tested: the 1024x768 screen
 * has no visible frame, so the tests of buttons and strip skip unless the screen is 1280x1024.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "fake_platform.h"
#include "session/table_window.h"
#include "state/client.h"
#include "table/main_form.h"
#include "windows/exit_dialogs.h"
#include "windows/window_frame.h"

namespace {

const char* kLine = "alice$pw$127.0.0.1$1$room$7$$0$$$0$$$0$0$";

// Sends one event at the widget's centre. Qt counts the button among the held ones at a press but
// no longer at its release, and a move without a button is plain hovering.
void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
  const QPointF at(w.width() / 2.0, w.height() / 2.0);
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

void Click(QWidget& w) {
  Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// The started table window on the screen this process runs with (see CMakeLists).
struct FramedWindow {
  // Form_Load receives nothing but the client, so the form has to be in client.display before the
  // call.
  FramedWindow() {
    client.display.form = &form;
    Form_Load(client, QString::fromUtf8(kLine));
  }
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
};

// Which picture of its three (1 normal, 2 pointer over, 3 pressed) a frame button shows.
int Shown(const forms::ControlArray<forms::Image>& button) {
  // Element 0 is the button on the window, and elements 1 to 3 hold the pictures it can show. The
  // images are compared by content, the first equal one wins, and 0 means that none matches.
  for (int i = 1; i <= 3; ++i)
    if (*button(0).Picture() == *button(i).Picture()) return i;
  return 0;
}

TEST(WindowFrameScreen, TheFrameLiesAroundTheTableOnLargeScreensOnly) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (screen != QSize(1280, 1024) && screen != QSize(1024, 768)) GTEST_SKIP() << "runs on 1280x1024 and 1024x768";
  FramedWindow w;
  MainForm& f = w.form;
  if (screen == QSize(1024, 768)) {
    EXPECT_FALSE(f.ImgClose(0).Visible());
    EXPECT_FALSE(f.ImgMin(0).Visible());
    EXPECT_FALSE(f.LbMove->Visible());
    EXPECT_FALSE(f.lcaption->Visible());
    EXPECT_EQ(FrameIcon(f), nullptr) << "the frame is never painted";
    return;
  }
  // At 15 twips a pixel, 1040 pixels are the 15600 twips the expectations below start from.
  ASSERT_EQ(f.size(), QSize(1040, 796));
  // Close 70 twips from the right edge, minimise 30 twips to its left, both 25 twips down.
  EXPECT_DOUBLE_EQ(f.ImgClose(0).Left(), (15600.0 - 240 - 70) / 15);
  // The 580 twips are the 70 at the edge, 240 for the close button, the gap of 30 and 240 for this
  // button. That puts it at 15020 twips, or about 1001.3 pixels.
  EXPECT_DOUBLE_EQ(f.ImgMin(0).Left(), (15600.0 - 580) / 15);
  EXPECT_DOUBLE_EQ(f.ImgClose(0).Top(), 25.0 / 15);
  EXPECT_DOUBLE_EQ(f.ImgMin(0).Top(), 25.0 / 15);
  EXPECT_TRUE(f.ImgClose(0).Visible());
  EXPECT_TRUE(f.ImgMin(0).Visible());
  EXPECT_EQ(f.ImgClose(0).ToolTipText(), QString::fromUtf8("关闭"));
  EXPECT_EQ(f.ImgMin(0).ToolTipText(), QString::fromUtf8("最小化"));
  EXPECT_EQ(Shown(f.ImgClose), 1);
  EXPECT_EQ(Shown(f.ImgMin), 1);
  // The drag strip from 290 twips to the minimise button, 290 twips high.
  EXPECT_DOUBLE_EQ(f.LbMove->Left(), 290.0 / 15);
  EXPECT_DOUBLE_EQ(f.LbMove->Top(), 0);
  // The strip ends where the minimise button begins: 15020 less 290 is 14730 twips, or 982 pixels.
  EXPECT_DOUBLE_EQ(f.LbMove->Width(), (15600.0 - 580 - 290) / 15);
  EXPECT_DOUBLE_EQ(f.LbMove->Height(), 290.0 / 15);
  EXPECT_DOUBLE_EQ(f.lcaption->Left(), 20);
  EXPECT_DOUBLE_EQ(f.lcaption->Top(), 25.0 / 15);
  EXPECT_EQ(f.lcaption->Caption(), "Morvane");
  EXPECT_EQ(f.lcaption->ForeColor(), QColor(255, 255, 255));
  forms::Image* icon = FrameIcon(f);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->Visible());
  EXPECT_EQ(QRectF(icon->Left(), icon->Top(), icon->Width(), icon->Height()), QRectF(50.0 / 15, 50.0 / 15, 16, 16));

  // The painted frame: corners as in the skin, edges stretched along their length.
  const QImage shot = f.grab().toImage();
  // Brought to the format of the grab, so that both sides of the comparison hold their colours in
  // the same way.
  const QImage skin = f.Skin->Picture()->convertToFormat(shot.format());
  // Pairs a point of the window with the skin point it must be painted from. The far corners keep
  // a fixed offset: window x 1036 and 1037 come from skin x 42 and 43, and y 792 and 793 from 216
  // and 217. Along a stretched edge one skin point stands for the whole length.
  struct Pixel {
    QPoint window, skin;
  } pixels[] = {
      {{3, 10}, {3, 10}},         // top-left corner
      {{500, 10}, {12, 10}},      // top bar, stretched across
      {{1036, 5}, {42, 5}},       // top-right corner
      {{3, 400}, {3, 100}},       // left edge, stretched down
      {{1036, 400}, {42, 100}},   // right edge
      {{500, 792}, {12, 216}},    // bottom edge
      {{1037, 793}, {43, 217}},   // bottom-right corner
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(QStringLiteral("%1,%2").arg(p.window.x()).arg(p.window.y()).toStdString());
    EXPECT_EQ(shot.pixel(p.window), skin.pixel(p.skin));
  }
}

TEST(WindowFrameScreen, ButtonsShowPointerOverAndPressedPictures) {
  if (QGuiApplication::primaryScreen()->size() != QSize(1280, 1024)) GTEST_SKIP() << "runs on 1280x1024";
  FramedWindow w;
  MainForm& f = w.form;
  // A reference to the live flag: -1 while both buttons show their normal picture, 0 once one of
  // them shows its hover picture.
  int16_t& normal = w.client.windows.FrameButtonsNormal;

  Mouse(f.ImgClose(0).widget(), QEvent::MouseMove);
  EXPECT_EQ(Shown(f.ImgClose), 2);
  EXPECT_EQ(normal, 0);
  // The flag is already 0, so the minimise button ignores the pointer.
  Mouse(f.ImgMin(0).widget(), QEvent::MouseMove);
  EXPECT_EQ(Shown(f.ImgMin), 1) << "one hover picture at a time until the pointer passes the window";
  Mouse(f.ImgClose(0).widget(), QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(Shown(f.ImgClose), 3);
  Mouse(f.ImgClose(0).widget(), QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(Shown(f.ImgClose), 2) << "released: the hover picture, not the normal one";

  // Passing over the strip puts the normal pictures back and sets the flag to -1, which lets the
  // next button react.
  Mouse(*f.LbMove, QEvent::MouseMove);
  EXPECT_EQ(Shown(f.ImgClose), 1);
  EXPECT_EQ(normal, -1);
  EXPECT_EQ(f.LbMove->MousePointer(), forms::PointerArrow);

  Mouse(f.ImgMin(0).widget(), QEvent::MouseMove);
  EXPECT_EQ(Shown(f.ImgMin), 2);
  Mouse(f, QEvent::MouseMove);  // the bare window
  EXPECT_EQ(Shown(f.ImgMin), 1);
  EXPECT_EQ(normal, -1);

  // Only element 0 reacts.
  Mouse(f.ImgClose(2).widget(), QEvent::MouseMove);
  // A reaction would have set the flag to 0.
  EXPECT_EQ(normal, -1);
}

TEST(WindowFrameScreen, ButtonsClickTheTableButtonsAndTheStripMovesOnTheLeftButtonOnly) {
  if (QGuiApplication::primaryScreen()->size() != QSize(1280, 1024)) GTEST_SKIP() << "runs on 1280x1024";
  FramedWindow w;
  MainForm& f = w.form;
  // Without the table buttons' own handler the close button still opens the exit dialog.
  Click(f.ImgClose(0).widget());
  ASSERT_NE(w.client.windows.frmExit, nullptr);
  EXPECT_TRUE(w.client.windows.frmExit->isVisible());
  QList<int> clicked;
  // These handlers replace the buttons' own and record which one was clicked. The index is
  // captured by value because it changes with the loop.
  for (int i : {4, 8}) f.AnNiu(i).Click = [&clicked, i] { clicked.append(i); };
  // Starts from a plain window state, so that the minimised state checked below can come from the
  // click on ImgMin.
  f.setWindowState(Qt::WindowNoState);

  Click(f.ImgClose(0).widget());
  // The close button of the frame passes its click to table button 8, and the minimise button to
  // button 4.
  EXPECT_EQ(clicked, QList<int>{8});
  Click(f.ImgMin(0).widget());
  EXPECT_EQ(clicked, (QList<int>{8, 4}));
  EXPECT_TRUE(f.isMinimized()) << "the minimise button minimises the window itself too";

  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    Mouse(*f.LbMove, QEvent::MouseButtonPress, b);
    Mouse(*f.LbMove, QEvent::MouseButtonRelease, b);
  }
  EXPECT_NE(f.LbMove->MousePointer(), forms::PointerSizeAll);
  Mouse(*f.LbMove, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(f.LbMove->MousePointer(), forms::PointerSizeAll);
  // Checks the cursor Qt really shows, besides the property checked above.
  EXPECT_EQ(f.LbMove->widget().cursor().shape(), Qt::SizeAllCursor);
  Mouse(*f.LbMove, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// The window follows the pointer from the press on the strip to the release; the pointer's places
// are screen places, which the moving window does not shift.
TEST(WindowFrameScreen, TheStripMovesTheWindowWithThePointer) {
  if (QGuiApplication::primaryScreen()->size() != QSize(1280, 1024)) GTEST_SKIP() << "runs on 1280x1024";
  FramedWindow w;
  MainForm& f = w.form;
  // A minimised or maximised window would not simply take the position set next.
  f.setWindowState(Qt::WindowNoState);
  f.move(20, 10);
  ASSERT_EQ(f.pos(), QPoint(20, 10));
  QWidget& strip = f.LbMove->widget();
  // The local point is worked out afresh for each event, since the strip has moved with the window
  // in the meantime. The screen point is passed on as given.
  auto send = [&strip](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local = strip.mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&strip, &e);
  };
  const QPoint at = strip.mapToGlobal(QPoint(40, 5));
  // The right button makes the same drag first and must move nothing. The left one then takes the
  // window from (20, 10) by (100, 40) to (120, 50); had both counted, it would be at (220, 90).
  for (Qt::MouseButton b : {Qt::RightButton, Qt::LeftButton}) {
    send(QEvent::MouseButtonPress, at, b, b);
    send(QEvent::MouseMove, at + QPoint(60, 30), Qt::NoButton, b);
    send(QEvent::MouseMove, at + QPoint(100, 40), Qt::NoButton, b);
    send(QEvent::MouseButtonRelease, at + QPoint(100, 40), b, Qt::NoButton);
  }
  EXPECT_EQ(f.pos(), QPoint(120, 50)) << "moved once, by the left button's drag";
  // The strip no longer lies under this screen point, but the events go to it directly. Press and
  // release at one place give an offset of zero.
  send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.pos(), QPoint(120, 50)) << "a click moves nothing";
}

}  // namespace
