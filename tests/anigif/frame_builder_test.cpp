/*
 * Builds small GIFs in memory, loads them into a GifModel and checks what the decoder leaves
 * there. GifBuilder chains blocks into bytes, and gif_test::Load passes those bytes with a
 * RecordingHost to the model; the host's runMode and delayAnimation are set before the load
 * because they change what it decodes and keeps. Pixels are then read from Strip, where the frames
 * lie side by side and DataOffset gives a frame's first column. Two tests go below the load: one
 * calls ScanGif and WriteFrameGif on a hand-prepared buffer, the other decodes a single image with
 * PictureFromBytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "anigif/frame_builder.h"
#include "gif_builder.h"
#include "test_host.h"

namespace {

using namespace anigif;
using gif_test::GifBuilder;
using gif_test::ImageSpec;
using gif_test::RecordingHost;

// Gives a pattern whose row number i / w shifts each row, so swapped or misplaced rows tend to
// show. With w = 10 and 16 colours, pixel 10 starts row 1 and gets (70 + 1) % 16 = 7. Values stay
// below colours, which must be nonzero and fit the image's palette. A zero width gives an empty
// buffer, so the division is not reached.
std::vector<uint8_t> Ramp(int w, int h, int colours) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 7 + i / w) % colours);
  return p;
}

std::vector<uint8_t> ThreeFrames() {
  return GifBuilder(4)
      .Image({.width = 10, .height = 20, .pixels = Ramp(10, 20, 16)})
      .Image({.width = 30, .height = 5, .pixels = Ramp(30, 5, 16), .interlaced = true})
      .Image({.width = 8, .height = 8, .pixels = Ramp(8, 8, 4), .localBits = 2})
      .Trailer()
      .bytes;
}

TEST(BuildFrames, StripLayoutInRunAndDesignMode) {
  RecordingHost host;
  GifModel model;
  ASSERT_EQ(gif_test::Load(model, ThreeFrames(), host), 3);
  // The widths add up, 10 + 30 + 8 = 48, while the height is that of the tallest frame, 20. The
  // offsets below are running sums of the widths: 0, 10, 40.
  EXPECT_EQ(model.Strip.Width, 48);
  EXPECT_EQ(model.Strip.Height, 20);
  EXPECT_EQ(model.Frame(1).DataOffset, 0);
  EXPECT_EQ(model.Frame(2).DataOffset, 10);
  EXPECT_EQ(model.Frame(3).DataOffset, 40);
  // Frame 2 is stored interlaced, but its strip rows must come out in top-down order, starting at
  // column 10.
  const auto ramp = Ramp(30, 5, 16);
  for (int y = 0; y < 5; ++y)
    EXPECT_EQ(0, std::memcmp(model.Strip.Row(y) + 10, ramp.data() + 30 * y, 30)) << "row " << y;
  EXPECT_EQ(model.Strip.Row(10)[15], 0);  // below the short frame the strip keeps index 0
  EXPECT_EQ(model.CurrentFrame, 1);
  EXPECT_TRUE(model.SourceBytes.empty());  // released in run mode
  EXPECT_TRUE(model.FrameGifBuffer.empty());

  RecordingHost design;
  // Outside run mode the load still reports three frames, but the strip has just the 10 x 20 of
  // frame 1, and the source bytes stay with the model.
  design.runMode = false;
  GifModel designed;
  ASSERT_EQ(gif_test::Load(designed, ThreeFrames(), design), 3);
  EXPECT_EQ(designed.Strip.Width, 10);
  EXPECT_EQ(designed.Strip.Height, 20);
  EXPECT_FALSE(designed.SourceBytes.empty());
  EXPECT_FALSE(designed.Canvas.Exists());
}

TEST(BuildFrames, CanvasAndMaskDecisions) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    bool canvas, mask;
  };
  const ImageSpec full{.width = 4, .height = 4};
  // A single frame, or frames that all have disposal 2, need no canvas, even when frame 1 is
  // transparent. Other sequences get one. The mask joins it when frame 1 leaves part of the
  // picture uncovered, through transparency or a smaller size, or when a later frame has disposal
  // 3.
  const Row rows[] = {
      {"one frame", GifBuilder().Control(3, 0, 1).Image(full).Trailer().bytes, false, false},
      {"every frame disposal 2", GifBuilder().Control(2, 0, 1).Image(full).Control(2).Image({}).Trailer().bytes, false,
       false},
      {"opaque covering frame 1, later transparent",
       GifBuilder().Control(1).Image(full).Control(1, 0, 2).Image({}).Trailer().bytes, true, false},
      {"frame 1 transparent", GifBuilder().Control(1, 0, 2).Image(full).Image({}).Trailer().bytes, true, true},
      {"disposal 3 on a later frame", GifBuilder().Image(full).Control(3).Image({}).Trailer().bytes, true, true},
      {"frame 1 smaller than the picture, frame 2 transparent",
       GifBuilder().Image({.width = 2, .height = 2}).Control(1, 0, 0).Image(full).Trailer().bytes, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RecordingHost host;
    GifModel model;
    ASSERT_GT(gif_test::Load(model, r.bytes, host), 0);
    EXPECT_EQ(model.Canvas.Exists(), r.canvas);
    EXPECT_EQ(model.Mask.Exists(), r.mask);
  }
}

TEST(BuildFrames, OneImageGifOfAFrame) {
  GifModel model;
  model.SourceBytes = GifBuilder(0).Control(2, 5, 9).Image({.left = 3, .top = 4, .width = 2, .height = 1, .localBits = 2})
                          .Trailer()
                          .bytes;
  ASSERT_EQ(ScanGif(model), 1);
  // The fixed part is 13 header bytes, 768 of global palette, 8 of control extension and 1
  // trailer, 790 in all; BlockLength covers the image block with its local palette and data. The
  // header is copied in before the call, and WriteFrameGif then puts the frame's size into it.
  model.FrameGifBuffer.assign(model.BlockTable[0].BlockLength + 790, 0);
  std::memcpy(model.FrameGifBuffer.data(), model.SourceBytes.data(), 13);
  const size_t length = WriteFrameGif(model, 1);
  const std::vector<uint8_t> gif(model.FrameGifBuffer.begin(), model.FrameGifBuffer.begin() + length);
  EXPECT_EQ(length, 790u + model.BlockTable[0].BlockLength);
  EXPECT_EQ(gif[6], 2);  // the frame's size in the screen descriptor
  EXPECT_EQ(gif[8], 1);
  const uint8_t control[] = {0x21, 0xF9, 4, 0x08, 5, 0, 9, 0};  // packed 0x09 carried as 0x08
  EXPECT_EQ(0, std::memcmp(gif.data() + 781, control, 8));
  const uint8_t* image = gif.data() + 789;
  EXPECT_EQ(image[0], 0x2C);
  EXPECT_EQ(std::vector<uint8_t>(image + 1, image + 5), std::vector<uint8_t>(4, 0));  // left, top zero
  // The local palette is replaced by one whose blue byte equals the entry's index, so a colour
  // read from the written GIF tells which index the pixel had.
  const std::vector<uint8_t> identity4 = {0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3};
  EXPECT_EQ(std::vector<uint8_t>(image + 10, image + 22), identity4);
  EXPECT_EQ(gif.back(), 0x3B);
}

TEST(BuildFrames, DelayedAndImmediateDecoding) {
  GifBuilder five(3);
  // The last pixel of a frame is its loop number, so frame 5 ends in 4. Its place in the strip is
  // row 1, column 4 * 2 + 1 = 9, and a 0 there means the frame is still undecoded.
  for (int i = 0; i < 5; ++i) five.Image({.width = 2, .height = 2, .pixels = {1, 2, 3, uint8_t(i)}});
  const auto bytes = five.Trailer().bytes;
  {
    SCOPED_TRACE("DelayAnimation 2: frame 1 now, frames 2..5 later, no start");
    RecordingHost host;
    host.delayAnimation = 2;
    GifModel model;
    ASSERT_EQ(gif_test::Load(model, bytes, host), 5);
    EXPECT_EQ(host.timerModes.back(), 2);
    EXPECT_EQ(model.Strip.Row(1)[1], 0);
    EXPECT_EQ(model.Strip.Row(1)[2 * 4 + 1], 0);  // frame 5 not decoded yet
    // Passing false continues the load begun above, decoding the remaining frames from the source
    // bytes the model still holds. They are released once this call is done.
    bool firstCall = false;
    // Cleared so that a timer request made by the second call alone would show up.
    host.timerModes.clear();
    ASSERT_TRUE(BuildFrames(model, host, firstCall));
    EXPECT_EQ(model.Strip.Row(1)[4 * 2 + 1], 4);
    EXPECT_TRUE(host.timerModes.empty());
    EXPECT_TRUE(model.SourceBytes.empty());
  }
  {
    SCOPED_TRACE("DelayAnimation 0: all frames within the load, animation started");
    RecordingHost host;
    GifModel model;
    ASSERT_EQ(gif_test::Load(model, bytes, host), 5);
    EXPECT_EQ(model.Strip.Row(1)[4 * 2 + 1], 4);
    EXPECT_EQ(host.timerModes.back(), 1);
  }
}

TEST(BuildFrames, RefusesStripsAndCanvasesAbove64MiB) {
  // Declared sizes only: the decoder never gets so far as to need the pixel data.
  const auto huge = GifBuilder().Image({.width = 1, .height = 1}).bytes;
  std::vector<uint8_t> bytes = huge;
  const size_t d = 13 + 12;  // image separator
  // Width and height are little-endian pairs at offsets 5 to 8 from the separator. Their product,
  // 4,294,836,225, is beyond a signed 32-bit int, so the size check has to be done in a wider
  // type.
  bytes[d + 5] = bytes[d + 6] = bytes[d + 7] = bytes[d + 8] = 0xFF;  // 65535 x 65535
  RecordingHost host;
  GifModel model;
  EXPECT_EQ(gif_test::Load(model, bytes, host), 0);
  EXPECT_FALSE(model.Strip.Exists());

  // The strip here is tiny, so the refusal comes from the canvas. Its 25,010,001 pixels pass 64
  // MiB only when counted at several bytes a pixel; the 2001 x 2001 canvas below has 4,004,001 and
  // fits. The same model takes that load after two refusals.
  const auto spread = GifBuilder().Image({}).Image({.left = 5000, .top = 5000}).Trailer().bytes;
  EXPECT_EQ(gif_test::Load(model, spread, host), 0) << "a 5001 x 5001 canvas passes the bound";
  const auto fits = GifBuilder().Image({}).Image({.left = 2000, .top = 2000}).Trailer().bytes;
  EXPECT_EQ(gif_test::Load(model, fits, host), 2);
}

// The bound counts what is allocated: a frame placed far out needs no more than its strip, unless a
// canvas of the whole picture will be made.
TEST(BuildFrames, BoundsOnlyTheStripWhenNoCanvasWillBeMade) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    int frames;
  };
  const ImageSpec far{.left = 5000, .top = 5000, .width = 2, .height = 2, .pixels = {1, 2, 3, 0}};
  const Row rows[] = {
      {"one 2 x 2 frame at (5000, 5000)", GifBuilder().Image(far).Trailer().bytes, 1},
      {"every frame restores to the background",
       GifBuilder().Control(2).Image({.width = 2, .height = 2}).Control(2).Image(far).Trailer().bytes, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RecordingHost host;
    GifModel model;
    ASSERT_EQ(gif_test::Load(model, r.bytes, host), r.frames);
    EXPECT_EQ(model.LogicalWidth, 5002);
    EXPECT_FALSE(model.Canvas.Exists());
    EXPECT_EQ(model.Strip.Width, 2 * r.frames);
    EXPECT_EQ(model.Strip.Height, 2);
    // The last frame starts after the 2-pixel-wide ones before it: column 0 for one frame, column
    // 2 for two.
    const int x = model.Frame(r.frames).DataOffset;
    EXPECT_EQ(model.Strip.Row(0)[x], 1);
    EXPECT_EQ(model.Strip.Row(1)[x + 1], 0);
    EXPECT_EQ(model.Strip.Row(1)[x], 3);
  }
  RecordingHost host;
  GifModel model;
  // Without disposal 2 on both frames a canvas is needed, so the same far frame now counts with
  // the whole picture's area.
  const auto withCanvas = GifBuilder().Image({.width = 2, .height = 2}).Image(far).Trailer().bytes;
  EXPECT_EQ(gif_test::Load(model, withCanvas, host), 0) << "the 5002 x 5002 canvas is still refused";
}

// One model loads pictures in turn, as a control does; each must come out as a model of its own
// decodes it, whatever the model decoded before.
TEST(BuildFrames, APictureLoadedAgainComesOutAsItsFirstDecoding) {
  const std::vector<uint8_t> a = ThreeFrames();
  const std::vector<uint8_t> b = GifBuilder(4)
                                     .Image({.width = 10, .height = 20, .pixels = Ramp(10, 20, 15)})
                                     .Image({.width = 30, .height = 5, .pixels = Ramp(30, 5, 13), .interlaced = true})
                                     .Image({.width = 8, .height = 8, .pixels = Ramp(8, 8, 3), .localBits = 2})
                                     .Trailer()
                                     .bytes;
  const std::vector<uint8_t> truncated(a.begin(), a.end() - 6);  // frame 3's data cut short
  const std::vector<uint8_t> pictures[] = {a, b, truncated};
  std::vector<uint8_t> alone[3];
  for (int i = 0; i < 3; ++i) {
    RecordingHost host;
    GifModel model;
    ASSERT_EQ(gif_test::Load(model, pictures[i], host), 3) << i;
    alone[i] = model.Strip.Pixels;
  }
  // The pictures share their frame sizes, so pixels left over from an earlier load would fit
  // unnoticed. The comparison below can reveal them because the decodings differ.
  ASSERT_NE(alone[0], alone[1]);
  ASSERT_NE(alone[0], alone[2]);

  RecordingHost host;
  GifModel model;
  // The order puts the truncated picture after the complete one, where old pixels could fill the
  // missing part, then goes back to complete pictures, and ends by loading one picture twice in a
  // row.
  for (int i : {0, 1, 0, 2, 0, 2, 1, 1}) {
    SCOPED_TRACE(i);
    ASSERT_EQ(gif_test::Load(model, pictures[i], host), 3);
    EXPECT_EQ(model.Strip.Pixels, alone[i]);
  }
}

TEST(PictureFromBytes, TruncatedAndCorruptImagesKeepTheirDecodedPixels) {
  IndexImage picture;
  auto bytes = GifBuilder(2).Image({.width = 8, .height = 8, .pixels = Ramp(8, 8, 4)}).Trailer().bytes;
  ASSERT_TRUE(PictureFromBytes(bytes.data(), bytes.size(), picture));
  EXPECT_EQ(picture.Status, LzwResult::Ok);
  EXPECT_EQ(picture.Indices, Ramp(8, 8, 4));
  // A cut image still returns true, with the shortfall reported in Status; false is for input in
  // which no image is found. The 20 bytes used last end inside the global palette, which runs to
  // byte 13 + 12 = 25.
  ASSERT_TRUE(PictureFromBytes(bytes.data(), bytes.size() - 8, picture));
  EXPECT_EQ(picture.Status, LzwResult::Truncated);
  EXPECT_EQ(picture.Indices.back(), 0);
  EXPECT_EQ(picture.Indices[0], Ramp(8, 8, 4)[0]);
  EXPECT_FALSE(PictureFromBytes(bytes.data(), 20, picture));  // no image at all
}

}  // namespace
