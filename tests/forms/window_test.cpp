// Top-level forms: frame, topmost, translucency, region and twips.
#include <gtest/gtest.h>

#include <QApplication>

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
