#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "anigif/frame_builder.h"
#include "anigif/gif_encoder.h"
#include "anigif/gif_model.h"
#include "anigif/gif_reader.h"
#include "giflib_peer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path GifDataDir() {
  const char* root = std::getenv("MJ_SOURCE_DIR");
  return fs::path(root ? root : MJ_DEFAULT_SOURCE_DIR) / "tests" / "data" / "gif";
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A frame held as top-down rows, the way giflib hands frames out.
struct OwnedFrame : giflib_peer::Frame {
  anigif::EncoderFrame View() const {
    anigif::EncoderFrame f;
    f.width = width;
    f.height = height;
    f.top_row = indices.data();
    f.row_step = width;
    f.palette = palette.data();
    f.colour_count = static_cast<int>(palette.size());
    f.transparent = transparent;
    f.transparent_index = transparent_index;
    return f;
  }
};

// Every frame giflib finds in the file; false when giflib refuses the file.
bool SlurpWithGiflib(const Bytes& file, std::vector<OwnedFrame>* frames) {
  const giflib_peer::Slurped theirs = giflib_peer::SlurpFromMemory(file);
  if (!theirs.slurped) return false;
  for (giflib_peer::Frame& f : giflib_peer::Frames(theirs.gif.get())) frames->push_back({std::move(f)});
  return true;
}

// The same frame written by giflib, as the reference picture for gifdiff.
Bytes EncodeWithGiflib(const OwnedFrame& f) { return giflib_peer::EncodeFrame(f, 8); }

// The data sub-blocks after the minimum code size byte: their counts, or empty when the chain does
// not end with the terminator and the trailer.
std::vector<int> SubBlockCounts(const Bytes& file, std::size_t data_start) {
  std::vector<int> counts;
  std::size_t pos = data_start;
  while (pos < file.size() && file[pos] != 0) {
    counts.push_back(file[pos]);
    pos += 1 + file[pos];
  }
  if (pos + 2 != file.size() || file[pos + 1] != 0x3B) return {};
  return counts;
}

TEST(FrameEncoder, OnePixelFrameGivesTheExactFile) {
  OwnedFrame f;
  f.width = f.height = 1;
  f.indices = {5};
  f.palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0xFF0000};
  const Bytes gif = anigif::EncodeFrameGif(f.View());

  Bytes expected = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0};
  for (std::uint32_t rgb : f.palette) expected.insert(expected.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
  expected.resize(13 + 768, 0);  // entries past the palette stay 0
  expected.insert(expected.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,  // image descriptor
                                   8,                                // minimum code size
                                   0x04, 0x00, 0x0B, 0x04, 0x04,     // codes 256, 5, 257 at 9 bits
                                   0x00, 0x3B});
  ASSERT_EQ(expected.size(), 799u);
  EXPECT_EQ(gif, expected);
}

TEST(FrameEncoder, TransparentFrameCarriesItsControlExtension) {
  OwnedFrame f;
  f.width = 3;
  f.height = 2;
  f.indices = {255, 1, 2, 3, 255, 0};
  f.palette = {0x000000, 0x111111, 0x222222, 0x333333};
  f.transparent = true;
  f.transparent_index = 255;
  const Bytes gif = anigif::EncodeFrameGif(f.View());
  ASSERT_GT(gif.size(), 800u);
  EXPECT_EQ(Bytes(gif.begin() + 781, gif.begin() + 789), (Bytes{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0xFF, 0x00}));
  EXPECT_EQ(Bytes(gif.begin() + 789, gif.begin() + 799), (Bytes{0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0}));
  EXPECT_EQ(gif[799], 8);
  EXPECT_EQ(Bytes(gif.begin() + 13 + 12, gif.begin() + 781), Bytes(768 - 12, 0)) << "entries 4..255 zero";

  std::vector<OwnedFrame> back;
  ASSERT_TRUE(SlurpWithGiflib(gif, &back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].indices, f.indices);
  EXPECT_TRUE(back[0].transparent);
  EXPECT_EQ(back[0].transparent_index, 255);
}

// Noise fills the string table past 4095 codes many times over, so the data carries clear codes in
// its middle, and it runs over many sub-blocks.
TEST(FrameEncoder, LongNoisyFrameSplitsIntoFullSubBlocksAndResetsItsTable) {
  OwnedFrame f;
  f.width = 301;
  f.height = 97;
  std::mt19937 random(7);
  for (int i = 0; i < f.width * f.height; ++i) f.indices.push_back(static_cast<std::uint8_t>(random() % 256));
  for (int c = 0; c < 256; ++c) f.palette.push_back(static_cast<std::uint32_t>(c * 0x010101));
  const Bytes gif = anigif::EncodeFrameGif(f.View());

  const std::vector<int> counts = SubBlockCounts(gif, 792);
  ASSERT_GT(counts.size(), 100u);
  for (std::size_t i = 0; i + 1 < counts.size(); ++i) ASSERT_EQ(counts[i], 0xFE) << "sub-block " << i;
  EXPECT_GT(counts.back(), 0);
  EXPECT_LE(counts.back(), 0xFE);

  std::vector<OwnedFrame> back;
  ASSERT_TRUE(SlurpWithGiflib(gif, &back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].indices, f.indices);
}

// The strip is bottom-up and wider than the frame; the frame is read from its own rows and columns.
TEST(FrameEncoder, ReadsAFrameInPlaceFromABottomUpStrip) {
  const int strip_width = 150, stride = 152, strip_height = 143;  // rows padded to 4 bytes
  const int frame_x = 38, frame_width = 38, frame_height = 70;
  Bytes strip(static_cast<std::size_t>(stride) * strip_height, 0xEE);
  OwnedFrame expected;
  expected.width = frame_width;
  expected.height = frame_height;
  for (int y = 0; y < frame_height; ++y)
    for (int x = 0; x < frame_width; ++x) {
      const auto v = static_cast<std::uint8_t>((x / 5 + y / 3) % 7);
      strip[static_cast<std::size_t>(strip_height - 1 - y) * stride + frame_x + x] = v;
      expected.indices.push_back(v);
    }
  (void)strip_width;
  const std::vector<std::uint32_t> palette(7, 0x808080);
  anigif::EncoderFrame f;
  f.width = frame_width;
  f.height = frame_height;
  f.top_row = strip.data() + static_cast<std::size_t>(strip_height - 1) * stride + frame_x;
  f.row_step = -stride;
  f.palette = palette.data();
  f.colour_count = 7;
  const Bytes gif = anigif::EncodeFrameGif(f);

  std::vector<OwnedFrame> back;
  ASSERT_TRUE(SlurpWithGiflib(gif, &back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].width, frame_width);
  EXPECT_EQ(back[0].height, frame_height);
  EXPECT_EQ(back[0].indices, expected.indices);
}

TEST(FrameEncoder, UnusableFramesGiveNoFile) {
  const std::uint8_t pixel = 0;
  const std::uint32_t colour = 0;
  struct Case {
    const char* name;
    int width, height;
    const std::uint8_t* pixels;
  } cases[] = {{"zero width", 0, 5, &pixel}, {"zero height", 5, 0, &pixel}, {"too wide", 70000, 1, &pixel},
               {"no pixels", 1, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    anigif::EncoderFrame f;
    f.width = c.width;
    f.height = c.height;
    f.top_row = c.pixels;
    f.row_step = 1;
    f.palette = &colour;
    f.colour_count = 1;
    EXPECT_TRUE(anigif::EncodeFrameGif(f).empty());
  }
}

// Every frame of every test image, encoded by us, decodes to the same indices, and gifdiff sees the
// same picture as giflib's own encoding of that frame.
TEST(FrameEncoder, EveryFrameOfTheTestImagesRoundTrips) {
  const bool have_gifdiff = std::system("gifdiff --version > /dev/null 2>&1") == 0;
  const fs::path temp = fs::temp_directory_path() / ("mj_encoder_test_" + std::to_string(::getpid()));
  fs::create_directories(temp);
  int frames_checked = 0, frames_diffed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(GifDataDir())) {
    if (entry.path().extension() != ".gif") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<OwnedFrame> frames;
    if (!SlurpWithGiflib(ReadFile(entry.path()), &frames)) continue;  // giflib has no view of it
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const OwnedFrame& f = frames[i];
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      if (f.width == 0 || f.height == 0) continue;  // a one-image GIF of no pixels has no data to check
      const Bytes ours = anigif::EncodeFrameGif(f.View());
      std::vector<OwnedFrame> back;
      ASSERT_TRUE(SlurpWithGiflib(ours, &back));
      ASSERT_EQ(back.size(), 1u);
      ASSERT_EQ(back[0].width, f.width);
      ASSERT_EQ(back[0].height, f.height);
      ASSERT_EQ(back[0].indices, f.indices);
      ASSERT_EQ(back[0].transparent, f.transparent);
      ++frames_checked;
      // gifdiff over every frame of the long animations adds nothing but time: a few per file.
      if (!have_gifdiff || (i >= 3 && i % 25 != 0)) continue;
      WriteFile(temp / "ours.gif", ours);
      WriteFile(temp / "giflib.gif", EncodeWithGiflib(f));
      const std::string cmd = "gifdiff -q '" + (temp / "ours.gif").string() + "' '" + (temp / "giflib.gif").string() + "'";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
      ++frames_diffed;
    }
  }
  fs::remove_all(temp);
  EXPECT_GT(frames_checked, 50);
  if (!have_gifdiff) GTEST_SKIP() << "gifdiff missing: only giflib checked " << frames_checked << " frames";
  EXPECT_GT(frames_diffed, 20);
}

// The same, through our own reader and decoder: every frame as it lies in the strip is encoded from
// the model and decodes, with our decoder and with giflib, to the strip's indices.
TEST(FrameEncoder, EveryDecodedFrameOfTheModelRoundTrips) {
  int frames_checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(GifDataDir())) {
    if (entry.path().extension() != ".gif") continue;
    SCOPED_TRACE(entry.path().filename().string());
    anigif::GifModel model;
    anigif::DecodeAllHost host;
    model.SourceBytes = ReadFile(entry.path());
    const int n = anigif::LoadGif(model, host);
    for (int frame = 1; frame <= n; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      const anigif::GifFrame& f = model.Frame(frame);
      const Bytes ours = anigif::EncodeFrameGif(model, frame);
      if (f.Width == 0 || f.Height == 0) {
        EXPECT_TRUE(ours.empty());
        continue;
      }
      ASSERT_FALSE(ours.empty());
      Bytes expected;
      for (int y = 0; y < f.Height; ++y)
        expected.insert(expected.end(), model.Strip.Row(y) + f.DataOffset, model.Strip.Row(y) + f.DataOffset + f.Width);

      anigif::IndexImage picture;
      ASSERT_TRUE(anigif::PictureFromBytes(ours.data(), ours.size(), picture));
      EXPECT_EQ(picture.Status, anigif::LzwResult::Ok);
      ASSERT_EQ(picture.Width, f.Width);
      ASSERT_EQ(picture.Height, f.Height);
      ASSERT_EQ(picture.Indices, expected);

      std::vector<OwnedFrame> back;
      ASSERT_TRUE(SlurpWithGiflib(ours, &back));
      ASSERT_EQ(back.size(), 1u);
      ASSERT_EQ(back[0].indices, expected);
      EXPECT_EQ(back[0].transparent, f.Transparent == 1);
      ++frames_checked;
    }
  }
  EXPECT_GT(frames_checked, 50);
}

TEST(FrameEncoder, AFrameThatDoesNotMatchTheStripGivesNoFile) {
  anigif::GifModel model;
  anigif::DecodeAllHost host;
  model.SourceBytes = ReadFile(GifDataDir() / "muybridge.gif");
  ASSERT_GT(anigif::LoadGif(model, host), 1);
  EXPECT_TRUE(anigif::EncodeFrameGif(model, 0).empty());
  EXPECT_TRUE(anigif::EncodeFrameGif(model, static_cast<int>(model.Frames.size()) + 1).empty());
  model.Frame(2).DataOffset = model.Strip.Width - 1;
  EXPECT_TRUE(anigif::EncodeFrameGif(model, 2).empty());
  model.Frame(1).PaletteNo = 99;
  EXPECT_TRUE(anigif::EncodeFrameGif(model, 1).empty());
}

}  // namespace
