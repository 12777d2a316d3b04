/*
 * Fits window and table picture to the screen, judging height and width separately for the frame
 * but jointly for the scale.
 */
#include "session/window_geometry.h"

namespace {
constexpr int kFramedWidth = 15600 / 15;   // 1040 px
constexpr int kFramedHeight = 11940 / 15;  // 796 px
constexpr int kTopBar = 300 / 15;          // 20 px
constexpr int kEdge = 120 / 15;            // 8 px
}  // namespace

WindowGeometry ComputeWindowGeometry(int w, int h) {
  WindowGeometry g;
  if (h > 768) {
    g.WindowHeight = kFramedHeight;
    g.Pic1Height = kFramedHeight - (420 / 15);
    g.Pic1Top = kTopBar;
    g.FrameTop = true;
  } else {
    g.WindowHeight = h;
    g.Pic1Height = h;
  }
  if (w > 1024) {
    g.WindowWidth = kFramedWidth;
    g.Pic1Width = kFramedWidth - 2 * kEdge;
    g.Pic1Left = kEdge;
    g.FrameSide = true;
  } else {
    g.WindowWidth = w;
    g.Pic1Width = w;
  }
  // A 1280 x 720 screen gets the side frame at width 1040, yet both scales drop to 0.78125 because
  // it is too low.
  if (!(h >= 768 && w >= 1024)) {
    g.ScaleY = 600.0f / 768.0f;
    g.ScaleX = 800.0f / 1024.0f;
  }
  return g;
}
