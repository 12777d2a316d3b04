// Every test image against independent decoders: giflib (linked) for frames, palettes and colour
// indices, ImageMagick's `convert -coalesce` for the painted frames.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "anigif/frame_painter.h"
#include "anigif/gif_reader.h"
#include "gif_files.h"
#include "giflib_peer.h"

namespace {

using namespace anigif;

struct Loaded {
  GifModel model;
  int frames = 0;
  explicit Loaded(const std::vector<uint8_t>& bytes) {
    model.SourceBytes = bytes;
    DecodeAllHost host;
    frames = LoadGif(model, host);
  }
};

// Files where giflib refuses what we accept, or the other way round: our frame count, and why.
struct Difference {
  int ourFrames;
  const char* why;
};
const std::map<std::string, Difference> kGiflibDiffers = {
    // giflib fails on image data that ends early or holds too few pixels; we keep the frame with
    // what was decoded, the rest index 0.
    {"hippopotamus.interlaced.truncated.gif", {1, "data ends inside the image"}},
    {"pixel-data-none.gif", {1, "no pixel data"}},
    {"pixel-data-not-enough.gif", {1, "end code before the last pixel"}},
    // The second image has neither a local nor a global table: we refuse the whole file.
    {"empty-palette.gif", {0, "an image without any colour table"}},
    // giflib drops an image of zero size; we keep it (it paints nothing).
    {"zero-width-frame.gif", {1, "a frame of zero size"}},
};

// Only the last graphic control before an image counts for us; giflib reports the first.
bool LastControlCounts(const std::string& name) { return name == "multiple-graphic-controls.gif"; }

int GiflibLoopCount(const GifFileType* gif) {
  int loops = 0;
  const auto scan = [&loops](const ExtensionBlock* blocks, int count) {
    for (int e = 0; e + 1 < count; ++e)
      if (blocks[e].Function == APPLICATION_EXT_FUNC_CODE && blocks[e].ByteCount == 11 &&
          std::memcmp(blocks[e].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[e + 1].ByteCount == 3)
        loops = blocks[e + 1].Bytes[1] | (blocks[e + 1].Bytes[2] << 8);
  };
  for (int i = 0; i < gif->ImageCount; ++i)
    scan(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
  scan(gif->ExtensionBlocks, gif->ExtensionBlockCount);  // blocks after the last image
  return loops;
}

void ExpectFramesMatchGiflib(const Loaded& ours, const GifFileType* gif, bool compareControls) {
  ASSERT_EQ(ours.frames, gif->ImageCount);
  for (int i = 0; i < gif->ImageCount; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const SavedImage& img = gif->SavedImages[i];
    const GifFrame& f = ours.model.Frame(i + 1);
    const GifImageDesc& d = img.ImageDesc;
    ASSERT_EQ(std::vector<int>({f.Left, f.Top, f.Width, f.Height}), std::vector<int>({d.Left, d.Top, d.Width, d.Height}));
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(ours.model.PaletteColourCount(f.PaletteNo), map->ColorCount);
    const uint32_t* palette = ours.model.Palette(f.PaletteNo);
    for (int c = 0; c < map->ColorCount; ++c) {
      const GifColorType& g = map->Colors[c];
      ASSERT_EQ(palette[c], uint32_t(g.Red) << 16 | uint32_t(g.Green) << 8 | g.Blue) << "colour " << c;
    }
    GraphicsControlBlock gcb{};
    if (compareControls && DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), i, &gcb) == GIF_OK) {
      EXPECT_EQ(f.DelayMs, gcb.DelayTime * 10);
      EXPECT_EQ(f.Transparent != 0, gcb.TransparentColor != NO_TRANSPARENT_COLOR);
      if (f.Transparent) {
        EXPECT_EQ(f.TransparentIndex, gcb.TransparentColor);
      }
    }
    const IndexStrip& strip = ours.model.Strip;
    int wrong = 0;
    for (int y = 0; y < f.Height; ++y)
      for (int x = 0; x < f.Width; ++x)
        wrong += strip.Row(y)[f.DataOffset + x] != img.RasterBits[y * f.Width + x];
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GifOracle, FramesPalettesAndIndicesAgreeWithGiflib) {
  for (const auto& path : gif_test::GifFiles()) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const auto bytes = gif_test::ReadFile(path);
    Loaded ours(bytes);
    const giflib_peer::Slurped theirs = giflib_peer::SlurpFromMemory(bytes);
    if (const auto d = kGiflibDiffers.find(name); d != kGiflibDiffers.end()) {
      EXPECT_FALSE(theirs.slurped && theirs.gif->ImageCount == d->second.ourFrames) << "giflib now agrees: compare it";
      EXPECT_EQ(ours.frames, d->second.ourFrames) << d->second.why;
      continue;
    }
    if (!theirs.slurped || theirs.gif->ImageCount == 0) {
      EXPECT_EQ(ours.frames, 0) << "giflib finds no image";
      continue;
    }
    ExpectFramesMatchGiflib(ours, theirs.gif.get(), !LastControlCounts(name));
    EXPECT_EQ(ours.model.loops, GiflibLoopCount(theirs.gif.get()));
  }
}

// Our painted frames against `convert -coalesce`, on a transparent background. Where our rules
// differ from it the comparison leaves them out:
// - our picture is the frames' largest extent, not the header's screen size: only the area both
//   cover is compared;
// - what no frame has covered stays transparent here, where convert shows the header's background
//   colour (it clears to transparent only at a disposal-2 frame, as we do);
// - our canvas starts afresh at frame 1 of every pass; convert shows one pass, so they agree.
// Pixels transparent in both count as equal whatever their colour.
TEST(GifOracle, PaintedFramesAgreeWithConvertCoalesce) {
  const std::map<std::string, std::string> skipped = {
      {"empty-palette.gif", "we refuse it"},
      {"no-frames.gif", "no frames"},
      {"zero-width-frame.gif", "nothing to paint"},
      // convert paints undecoded pixels transparent; we keep them as index 0.
      {"hippopotamus.interlaced.truncated.gif", "truncated"},
      {"pixel-data-none.gif", "no pixel data"},
      {"pixel-data-not-enough.gif", "too few pixels"},
      // Frames beyond the header's screen: our picture grows to hold them, convert cuts them off.
      {"frame-out-of-bounds.gif", "frames outside the screen"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto& path : gif_test::GifFiles()) {
    const std::string name = path.filename().string();
    if (skipped.count(name)) continue;
    SCOPED_TRACE(name);
    const QString out = dir.filePath(QString::fromStdString(name));
    QDir().mkpath(out);
    ASSERT_EQ(QProcess::execute("convert", {QString::fromStdString(path.string()), "-coalesce", out + "/f%d.png"}), 0);
    const auto bytes = gif_test::ReadFile(path);
    Loaded ours(bytes);
    ASSERT_GT(ours.frames, 0);
    const bool hasGlobal = bytes[10] & 0x80;
    const QRgb background = hasGlobal ? 0xFF000000u | ours.model.Palette(0)[bytes[11]] : 0;
    for (int i = 1; i <= ours.frames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      QImage theirs(QStringLiteral("%1/f%2.png").arg(out).arg(i - 1));
      ASSERT_FALSE(theirs.isNull());
      theirs = theirs.convertToFormat(QImage::Format_ARGB32);
      QImage mine(ours.model.LogicalWidth, ours.model.LogicalHeight, QImage::Format_ARGB32);
      mine.fill(0);
      PaintFrame(ours.model, i, {reinterpret_cast<uint32_t*>(mine.bits()), mine.width(), mine.height(),
                                 static_cast<int>(mine.bytesPerLine() / 4)});
      int wrong = 0;
      for (int y = 0; y < std::min(mine.height(), theirs.height()); ++y)
        for (int x = 0; x < std::min(mine.width(), theirs.width()); ++x) {
          const QRgb a = mine.pixel(x, y), b = theirs.pixel(x, y);
          if (qAlpha(a) == 0 && (qAlpha(b) == 0 || b == background)) continue;
          wrong += a != b;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
