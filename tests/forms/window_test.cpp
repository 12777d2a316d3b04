// Top-level forms: frame, topmost, translucency, region and twips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "forms/controls.h"
#include "forms/window.h"

using namespace forms;

TEST(FormWindow, FlagsSurviveWhileShown) {
  Window w;
  w.SetBorderless(true);
  w.show();
  EXPECT_TRUE(w.Borderless());
  w.SetTopmost(true);
  EXPECT_TRUE(w.Topmost());
  EXPECT_TRUE(w.isVisible());  // changing a flag does not leave the window hidden
  w.SetTopmost(false);
  EXPECT_FALSE(w.Topmost());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Borderless());
}

// A window unmapped and mapped again in quick succession may be left unmapped by a window manager,
// or stay mapped after a later hide: a shown window takes a flag change without a hide, and its
// native window carries the flag.
TEST(FormWindow, AShownWindowChangesAFlagWithoutBeingHidden) {
  struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      hides += e->type() == QEvent::Hide;
      return false;
    }
  } counter;
  Window w;
  w.show();
  w.installEventFilter(&counter);
  const WId native = w.winId();
  w.SetTopmost(true);
  w.SetBorderless(true);
  EXPECT_EQ(counter.hides, 0);
  EXPECT_EQ(w.winId(), native) << "the same native window";
  ASSERT_NE(w.windowHandle(), nullptr);
  EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
  w.SetTopmost(false);
  EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(counter.hides, 0);
}

TEST(FormWindow, AlphaRegionAndTwips) {
  Window w;
  w.SetAlpha(200);
  EXPECT_EQ(w.Alpha(), 200);
  EXPECT_NEAR(w.windowOpacity(), 200.0 / 255.0, 1e-3);
  w.SetAlpha(300);
  EXPECT_EQ(w.Alpha(), 255);

  w.MoveTwips(150, 300, 15360, 11520);
  EXPECT_EQ(w.geometry(), QRect(10, 20, 1024, 768));
  EXPECT_EQ(w.WidthTwips(), 15360);
  EXPECT_EQ(w.TopTwips(), 300);

  const QRegion shape(QRect(0, 0, 100, 50));
  w.SetRegion(shape);
  EXPECT_EQ(w.mask(), shape);
  w.ClearRegion();
  EXPECT_TRUE(w.mask().isEmpty());
}

// A window unloaded from its own click is hidden and let go of at once and deleted after the
// click; one unloaded at once is gone at once.
TEST(FormWindow, UnloadFromItsOwnClickAndAtOnce) {
  std::unique_ptr<Window> held(new Window);
  auto* button = new Image(held.get());
  button->Move(0, 0, 20, 20);
  held->show();
  QPointer<Window> window(held.get());
  button->Click = [&held] { UnloadWindow(held); };
  QTest::mouseClick(&button->widget(), Qt::LeftButton);
  EXPECT_FALSE(held);
  ASSERT_FALSE(window.isNull()) << "not deleted inside its own event";
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());

  held.reset(new Window);
  window = held.get();
  held->show();
  UnloadWindow(held, Deletion::AtOnce);
  EXPECT_FALSE(held);
  EXPECT_TRUE(window.isNull());
}
