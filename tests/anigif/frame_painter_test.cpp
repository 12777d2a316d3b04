/*
 * Builds small GIFs in memory, loads them into a GifModel and compares painted pixels with the
 * colours their indices stand for. Painted keeps one loaded model and makes a new Target for each
 * painted frame, filled with kUnder so that untouched pixels can be told from painted ones. Calls
 * on one Painted share its model, canvas included, so the disposal tests paint in playing order
 * from frame 1. FitImage is tested on models filled in by hand.
 */
#include <gtest/gtest.h>

#include "anigif/frame_painter.h"
#include "gif_builder.h"
#include "test_host.h"

namespace {

using namespace anigif;
using gif_test::GifBuilder;
using gif_test::TestColour;

// No test palette entry can equal this: TestColour with red 0x12 has green 0xED, not 0x34.
constexpr uint32_t kUnder = 0xFF123456u;  // what lies under the control
// Not a palette colour either, since entry 0 is 0xFF00FF00.
constexpr uint32_t kBlack = 0xFF000000u;

struct Target {
  int width, height;
  std::vector<uint32_t> pixels;
  Target(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kUnder) {}
  // The last value is the row pitch in pixels, not bytes. The view points into this Target's own
  // storage and must not outlive it.
  RgbaView View() { return {pixels.data(), width, height, width}; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Painted {
  gif_test::RecordingHost host;
  GifModel model;
  // A fatal ASSERT cannot be used in a constructor, so the test body still runs after a failed
  // load.
  explicit Painted(const std::vector<uint8_t>& bytes) { EXPECT_GT(gif_test::Load(model, bytes, host), 0); }
  Target Paint(int frame) {
    Target t(model.LogicalWidth, model.LogicalHeight);
    EXPECT_TRUE(PaintFrame(model, frame, t.View()));
    return t;
  }
};

TEST(PaintFrame, TransparencyWithoutCanvas) {
  // Every frame disposal 2, so no canvas: each frame is drawn straight onto the target.
  Painted p(GifBuilder(2)
                .Control(2, 0, 1).Image({.width = 2, .height = 1, .pixels = {1, 2}})
                .Control(2).Image({.width = 2, .height = 1, .pixels = {1, 3}})
                .Trailer().bytes);
  ASSERT_FALSE(p.model.Canvas.Exists());
  Target t = p.Paint(1);
  EXPECT_EQ(t.At(0, 0), kUnder);
  EXPECT_EQ(t.At(1, 0), TestColour(2));
  // The next opaque frame of the same palette shows index 1 in its colour, not black.
  t = p.Paint(2);
  EXPECT_EQ(t.At(0, 0), TestColour(1));
  EXPECT_EQ(PaintFrame(p.model, 0, t.View()), false);
}

// The code size has to be forced: for a 4-colour table the builder would choose 2, where 4 is the
// clear code and 5 the end code, so 5 and 6 could not be written as pixels.
TEST(PaintFrame, IndicesBeyondThePaletteArePaintedBlack) {
  // A 4-colour table, but code size 3 lets the data hold indices up to 7.
  Painted p(GifBuilder(2).Image({.width = 3, .height = 1, .pixels = {6, 2, 5}, .minCodeSize = 3}).Trailer().bytes);
  const Target t = p.Paint(1);
  EXPECT_EQ(t.At(0, 0), kBlack);
  EXPECT_EQ(t.At(1, 0), TestColour(2));
  EXPECT_EQ(t.At(2, 0), kBlack);
}

// Frame 1 fills a 3 x 1 picture with colour 1; frame 2 (1 x 1 at x 1, colour 2) has the disposal
// under test; frame 3 (1 x 1 at x 0, colour 3) is transparent elsewhere.
std::vector<uint8_t> DisposalGif(int disposal, bool frame1Transparent) {
  // With frame1Transparent the first row is {1, 1, 0} and index 0 is transparent, which leaves x 2
  // uncovered; otherwise it is {1, 1, 1} without transparency.
  return GifBuilder(2)
      .Control(1, 0, frame1Transparent ? 0 : -1).Image({.width = 3, .height = 1, .pixels = {1, 1, static_cast<uint8_t>(frame1Transparent ? 0 : 1)}})
      .Control(disposal).Image({.left = 1, .width = 1, .height = 1, .pixels = {2}})
      .Control(1).Image({.left = 0, .width = 1, .height = 1, .pixels = {3}})
      .Trailer().bytes;
}

TEST(PaintFrame, DisposalsThroughTheCanvas) {
  {
    SCOPED_TRACE("disposal 2: its rectangle is cleared, what lies under shows");
    Painted p(DisposalGif(2, true));
    ASSERT_TRUE(p.model.Mask.Exists());
    p.Paint(1);
    EXPECT_EQ(p.Paint(2).At(1, 0), TestColour(2));
    // Frame 2's disposal shows only in the frame after it. Its pixel at x 1 becomes uncovered and
    // does not fall back to frame 1's colour 1.
    const Target t = p.Paint(3);
    EXPECT_EQ(t.At(0, 0), TestColour(3));
    EXPECT_EQ(t.At(1, 0), kUnder);
    EXPECT_EQ(t.At(2, 0), kUnder);  // frame 1's transparent pixel
  }
  {
    SCOPED_TRACE("disposal 3: canvas and mask under it come back");
    Painted p(DisposalGif(3, true));
    p.Paint(1);
    p.Paint(2);
    const Target t = p.Paint(3);
    // Unlike disposal 2, x 1 returns to what frame 1 had put there.
    EXPECT_EQ(t.At(1, 0), TestColour(1));
    EXPECT_EQ(t.At(2, 0), kUnder);
    // Repainting the disposal-3 frame gives the same picture.
    EXPECT_EQ(p.Paint(2).pixels, p.Paint(2).pixels);
  }
  {
    SCOPED_TRACE("frame 1 of the next pass starts a black, all-transparent canvas");
    Painted p(DisposalGif(1, true));
    const Target first = p.Paint(1);
    p.Paint(2);
    p.Paint(3);
    // With disposal 1, frames 2 and 3 leave colours 2 and 3 behind at x 1 and x 0; none of that
    // may show in the new pass.
    EXPECT_EQ(p.Paint(1).pixels, first.pixels);
  }
}

TEST(FitImage, FittingModes) {
  struct Row {
    const char* name;
    int stretch, logicalW, logicalH, width, height;
    float scaleX, scaleY;
    int drawnW, drawnH;
  };
  // Width and height go in as the control's size and come back as the drawn size. For "fit", 100 /
  // 200 = 0.5 and 50 / 200 = 0.25; the smaller scale serves both axes, giving 50 x 50. "fill"
  // keeps each axis its own scale, and "none" limits the drawn size to the control.
  const Row rows[] = {
      {"fit", StretchFit, 200, 200, 100, 50, 0.25f, 0.25f, 50, 50},
      {"shrink, larger control", StretchShrink, 100, 50, 400, 400, 1, 1, 100, 50},
      {"shrink, narrow control", StretchShrink, 100, 50, 50, 400, 0.5f, 0.5f, 50, 25},
      {"fill", StretchFill, 200, 200, 100, 50, 0.5f, 0.25f, 100, 50},
      {"none", StretchNone, 100, 80, 50, 50, 1, 1, 50, 50},
      {"auto size", StretchAutoSize, 100, 80, 50, 50, 1, 1, 100, 80},
      {"picture of zero size", StretchFit, 0, 0, 50, 50, 1, 1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GifModel model;
    model.CurrentFrame = 1;
    model.LogicalWidth = r.logicalW;
    model.LogicalHeight = r.logicalH;
    int w = r.width, h = r.height;
    // No row expects a scale of 0, so a value left unset is noticed.
    float sx = 0, sy = 0;
    FitImage(model, r.stretch, w, h, sx, sy);
    EXPECT_EQ(std::vector<float>({sx, sy}), std::vector<float>({r.scaleX, r.scaleY}));
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({r.drawnW, r.drawnH}));
  }
  // No current frame is set here, and all four values must come back untouched.
  GifModel empty;
  int w = 7, h = 9;
  float sx = 3, sy = 3;
  FitImage(empty, StretchFit, w, h, sx, sy);
  EXPECT_EQ(std::vector<float>({float(w), float(h), sx, sy}), std::vector<float>({7, 9, 3, 3}));
}

TEST(PaintFrame, ScaledPositionRoundsHalfToEven) {
  Painted p(GifBuilder(2).Control(2).Image({.left = 3, .width = 2, .height = 2, .pixels = {1, 1, 1, 1}})
                .Control(2).Image({.width = 8, .height = 2}).Trailer().bytes);
  // Paint still makes a target of the unscaled logical size, 8 x 2, so there is room to check both
  // sides of the scaled frame.
  p.model.DrawScaleX = p.model.DrawScaleY = 0.5f;
  const Target t = p.Paint(1);  // x 1.5 -> 2, width 1
  EXPECT_EQ(t.At(1, 0), kUnder);
  EXPECT_EQ(t.At(2, 0), TestColour(1));
  EXPECT_EQ(t.At(3, 0), kUnder);
}

TEST(MirrorFrames, FlipsPositionsAndPixelsAndBack) {
  Painted p(GifBuilder(2)
                .Image({.left = 10, .width = 20, .height = 2, .pixels = std::vector<uint8_t>(40, 1)})
                .Image({.left = 0, .width = 100, .height = 3, .pixels = [] {
                          std::vector<uint8_t> v(300, 0);
                          v[0] = 2;  // top-left
                          return v;
                        }()})
                .Trailer().bytes);
  MirrorFrames(p.model, 1, false, true);
  // The test records the new state itself, because the next call works from the state the model is
  // in.
  p.model.Mirrored = 1;
  // The picture is 100 wide, so the left edge becomes 100 - 10 - 20 = 70.
  EXPECT_EQ(p.model.Frame(1).Left, 70);
  const GifFrame& f2 = p.model.Frame(2);
  // The frames lie side by side in the strip: a row is picked first, then DataOffset plus x within
  // the frame.
  EXPECT_EQ(p.model.Strip.Row(0)[f2.DataOffset + 99], 2);
  MirrorFrames(p.model, 2, false, true);  // from 1 to 2: both directions flip
  p.model.Mirrored = 2;
  EXPECT_EQ(p.model.Frame(1).Left, 10);
  // The picture is 3 high, so the top becomes 3 - 0 - 2 = 1.
  EXPECT_EQ(p.model.Frame(1).Top, 1);
  EXPECT_EQ(p.model.Strip.Row(2)[f2.DataOffset], 2);
}

}  // namespace
