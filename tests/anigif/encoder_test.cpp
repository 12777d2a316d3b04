#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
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

// A frame of 256 colours in no order, whose code table fills and is cleared many times.
OwnedFrame NoiseFrame(int width = 301, int height = 97, unsigned seed = 7) {
  OwnedFrame noise;
  noise.width = width;
  noise.height = height;
  std::mt19937 random(seed);
  for (int i = 0; i < noise.width * noise.height; ++i) noise.indices.push_back(static_cast<std::uint8_t>(random() % 256));
  noise.palette.assign(256, 0x808080);
  return noise;
}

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

// FNV-1a over every byte of every frame's file, each file's size mixed in first.
std::uint64_t MixInto(std::uint64_t hash, const Bytes& bytes) {
  const auto mix = [&hash](std::uint8_t b) {
    hash ^= b;
    hash *= 0x100000001B3ull;
  };
  for (int shift = 0; shift < 64; shift += 8) mix(static_cast<std::uint8_t>(bytes.size() >> shift));
  for (std::uint8_t b : bytes) mix(b);
  return hash;
}

// The exact bytes the encoder writes today, pinned per test image over all its frames: the round
// trips above accept any valid LZW stream, so a change of the table rules (the clear once code 4096
// is made) or of the packing passes them but not this. When a change of output is meant, the failure
// prints the new table.
TEST(FrameEncoder, OutputBytesArePinned) {
  struct Pin {
    const char* file;
    int frames;
    std::uint64_t hash;
  };
  static constexpr Pin kPins[] = {
      {"animated-red-blue.gif", 4, 0xBFA2239B5B10B9ABull},
      {"bricks-dither.gif", 1, 0xF107EE6C6D4D44D2ull},
      {"bricks-gray.gif", 1, 0x2FC8386F6D6927BEull},
      {"bricks-nodither.gif", 1, 0x30A74C6ABFF214C5ull},
      {"gifplayer-muybridge.gif", 380, 0x3B498C75C98BEA4Cull},
      {"harvesters.gif", 1, 0x36A6633913A8C5D6ull},
      {"hat.gif", 1, 0x86753D43A34115B8ull},
      {"hibiscus.primitive.gif", 1, 0x32926407F81A0BE6ull},
      {"hibiscus.regular.gif", 1, 0xFBB76E7082713222ull},
      {"hippopotamus.interlaced.gif", 1, 0x4196AC24CC8DC9ACull},
      {"hippopotamus.masked-with-muybridge.gif", 1, 0xD1D1519CEE155BF4ull},
      {"hippopotamus.regular.gif", 1, 0x4196AC24CC8DC9ACull},
      {"muybridge.gif", 15, 0x88A9C8D0422EE046ull},
      {"pjw-thumbnail.gif", 1, 0x8A9E488E2C66C645ull},
  };
  std::string table;
  bool all_match = true;
  for (const Pin& pin : kPins) {
    SCOPED_TRACE(pin.file);
    std::vector<OwnedFrame> frames;
    ASSERT_TRUE(SlurpWithGiflib(ReadFile(GifDataDir() / pin.file), &frames));
    std::uint64_t hash = 0xCBF29CE484222325ull;
    int encoded = 0;
    for (const OwnedFrame& f : frames) {
      if (f.width == 0 || f.height == 0) continue;
      hash = MixInto(hash, anigif::EncodeFrameGif(f.View()));
      ++encoded;
    }
    char line[160];
    std::snprintf(line, sizeof line, "      {\"%s\", %d, 0x%016llXull},\n", pin.file, encoded,
                  static_cast<unsigned long long>(hash));
    table += line;
    EXPECT_EQ(encoded, pin.frames);
    EXPECT_EQ(hash, pin.hash);
    all_match &= encoded == pin.frames && hash == pin.hash;
  }
  // The noisy frame, whose table is cleared many times, on its own.
  const OwnedFrame noise = NoiseFrame();
  const std::uint64_t noise_hash = MixInto(0xCBF29CE484222325ull, anigif::EncodeFrameGif(noise.View()));
  EXPECT_EQ(noise_hash, 0xA1A9032E1BE78ADEull);
  all_match &= noise_hash == 0xA1A9032E1BE78ADEull;
  if (!all_match) std::printf("pins as the encoder writes now:\n%s  noise 0x%016llX\n", table.c_str(),
                              static_cast<unsigned long long>(noise_hash));
}

// The LZW data of a frame as a plain dictionary encoder writes it: the longest string in the table
// at each step, every string ever added found again until the table is cleared at code 4096, codes
// packed least significant bit first. Sub-block size bytes are left out.
Bytes PlainLzwData(const OwnedFrame& f) {
  Bytes data;
  std::uint64_t bits = 0;
  int pending = 0, width = 9, next = 258;
  const auto put = [&](int code) {
    bits |= static_cast<std::uint64_t>(code) << pending;
    for (pending += width; pending >= 8; pending -= 8, bits >>= 8) data.push_back(static_cast<std::uint8_t>(bits));
  };
  std::map<std::pair<int, int>, int> table;
  put(256);
  int prefix = f.indices[0];
  for (std::size_t i = 1; i < f.indices.size(); ++i) {
    const int p = f.indices[i];
    const auto found = table.find({prefix, p});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    put(prefix);
    if (next == 4096) {
      put(256);
      table.clear();
      width = 9;
      next = 258;
    } else {
      table[{prefix, p}] = next;
      if (next > (1 << width) - 1) ++width;
      ++next;
    }
    prefix = p;
  }
  put(prefix);
  put(257);
  if (pending > 0) data.push_back(static_cast<std::uint8_t>(bits));
  return data;
}

// The data sub-blocks of a one-image file from `data_start` on, joined.
Bytes JoinedSubBlocks(const Bytes& file, std::size_t data_start) {
  Bytes joined;
  for (std::size_t pos = data_start; pos < file.size() && file[pos] != 0; pos += 1 + file[pos])
    joined.insert(joined.end(), file.begin() + static_cast<std::ptrdiff_t>(pos) + 1,
                  file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), pos + 1 + file[pos])));
  return joined;
}

// The images where a string once dropped out of the table (a later string took its place), and
// noise, whose table is cleared many times: the encoder finds every string it added.
TEST(FrameEncoder, WritesTheLongestMatchOfEveryStringItAdded) {
  std::vector<OwnedFrame> frames;
  for (const char* file : {"harvesters.gif", "hibiscus.primitive.gif", "bricks-dither.gif"})
    ASSERT_TRUE(SlurpWithGiflib(ReadFile(GifDataDir() / file), &frames)) << file;
  const OwnedFrame noise = NoiseFrame();
  frames.push_back(noise);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Bytes gif = anigif::EncodeFrameGif(frames[i].View());
    EXPECT_EQ(JoinedSubBlocks(gif, 13 + 768 + (frames[i].transparent ? 8 : 0) + 11), PlainLzwData(frames[i]));
  }
}

// The one-call form keeps its encoder from frame to frame: what a frame leaves in the table (a wide
// palette's strings, a table filled past its clear) changes nothing in the next frame's file.
TEST(FrameEncoder, AFrameIsWrittenAsByAFreshEncoder) {
  OwnedFrame noise = NoiseFrame(211, 83, 11);
  OwnedFrame bands;
  bands.width = 90;
  bands.height = 40;
  for (int i = 0; i < bands.width * bands.height; ++i) bands.indices.push_back(static_cast<std::uint8_t>((i / 7 + i / 300) % 5));
  bands.palette.assign(5, 0x202020);
  for (const OwnedFrame* f : {&bands, &noise, &bands, &noise}) {
    const Bytes fresh = std::make_unique<anigif::GifFrameEncoder>()->Encode(f->View());
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(anigif::EncodeFrameGif(f->View()), fresh);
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
