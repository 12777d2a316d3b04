/*
 * Runs ScanGif over a table of hand-made files, most of them odd or damaged in one respect, and
 * compares the frame count and, where a case asks for it, the fields of the model. ScanCases
 * builds the bytes, Scan puts them into a new model for each case, and one loop does the checking.
 * A separate test loads twice into the same model to see that a failure clears what the first load
 * left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "anigif/gif_reader.h"
#include "gif_builder.h"

namespace {

using anigif::GifModel;
using gif_test::GifBuilder;
using gif_test::ImageSpec;

// Works on its own copy, so one builder's bytes can be cut at several places.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

GifModel Scan(const std::vector<uint8_t>& bytes, int& frames) {
  GifModel model;
  model.SourceBytes = bytes;
  frames = anigif::ScanGif(model);
  return model;
}

// A new case needs only a name, the bytes and the frame count; the default check accepts any
// model.
struct ScanCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int frames;
  std::function<void(const GifModel&)> check = [](const GifModel&) {};
};

std::vector<ScanCase> ScanCases() {
  const auto twoImages = [](GifBuilder b) { return b.Image({}).Image({}).Trailer().bytes; };
  std::vector<ScanCase> cases;
  cases.push_back({"upper-case signature", twoImages(GifBuilder(2, "GIF89A")), 2});
  cases.push_back({"mixed-case 87a signature", twoImages(GifBuilder(2, "Gif87a")), 2});
  cases.push_back({"unknown signature", twoImages(GifBuilder(2, "GIF88a")), 0});
  cases.push_back({"shorter than a signature", {'G', 'I', 'F'}, 0});
  cases.push_back({"zero bytes between blocks", GifBuilder().Image({}).Raw({0, 0, 0}).Image({}).Trailer().bytes, 2});
  // Unlike the zero bytes above, this one stops the scan, but the frame found before it still
  // counts.
  cases.push_back({"a stray byte ends the scan", GifBuilder().Image({}).Raw({0x80}).Image({}).Trailer().bytes, 1});
  cases.push_back({"no trailer", GifBuilder().Image({}).Image({}).bytes, 2});
  {
    GifBuilder b;
    b.Image({}).Image({});
    // Offset at which the third image begins; the cuts below are measured from it.
    const size_t third = b.bytes.size();
    b.Image({.localBits = 3}).Trailer();
    // The descriptor takes 10 bytes with its 0x2C, so 5 of the 24 bytes of the 8-colour table are
    // left.
    cases.push_back({"third image cut inside its colour table", Cut(b.bytes, third + 10 + 5), 2});
    cases.push_back({"third image cut inside its descriptor", Cut(b.bytes, third + 4), 2});
    // Cut inside its data: counted, its block reaching past the data.
    cases.push_back({"third image cut inside its data", Cut(b.bytes, b.bytes.size() - 3), 3});
  }
  // The header takes 13 bytes; only 10 of the table's 24 follow.
  cases.push_back({"global table cut off", Cut(GifBuilder(3).bytes, 13 + 10), 0});
  cases.push_back({"loop block of size 3", GifBuilder().Loop(7).Image({}).Trailer().bytes, 1,
                   [](const GifModel& m) { EXPECT_EQ(m.loops, 7); }});
  cases.push_back({"loop block of size 5 is left alone", GifBuilder().Loop(7, 5).Image({}).Trailer().bytes, 1,
                   [](const GifModel& m) { EXPECT_EQ(m.loops, 0); }});
  cases.push_back({"lower-case loop block", GifBuilder().Loop(9, 3, "netscape2.0").Image({}).Trailer().bytes, 1,
                   [](const GifModel& m) { EXPECT_EQ(m.loops, 9); }});
  cases.push_back({"last loop block counts", GifBuilder().Loop(9).Image({}).Loop(4).Trailer().bytes, 1,
                   [](const GifModel& m) { EXPECT_EQ(m.loops, 4); }});
  // Disposal 3 goes back to the picture before the frame, and the first frame has none before it.
  cases.push_back({"disposal 3 on the first frame is 0, on the second it stays",
                   GifBuilder().Control(3).Image({}).Control(3).Image({}).Trailer().bytes, 2, [](const GifModel& m) {
                     EXPECT_EQ(m.Frame(1).Disposal, 0);
                     EXPECT_EQ(m.Frame(2).Disposal, 3);
                   }});
  cases.push_back({"disposal 4 to 7 is 0", GifBuilder().Control(1).Image({}).Control(7).Image({}).Trailer().bytes, 2,
                   [](const GifModel& m) { EXPECT_EQ(m.Frame(2).Disposal, 0); }});
  cases.push_back({"delay word 7 is 70 ms, last control counts, transparency",
                   GifBuilder().Control(1, 3).Control(2, 7, 5).Image({}).Image({}).Control(1, 9).Trailer().bytes, 2,
                   [](const GifModel& m) {
                     EXPECT_EQ(m.Frame(1).DelayMs, 70);
                     EXPECT_EQ(m.Frame(1).Disposal, 2);
                     EXPECT_EQ(m.Frame(1).Transparent, 1);
                     EXPECT_EQ(m.Frame(1).TransparentIndex, 5);
                     // Frame 1 has controls in front of its image and frame 2 has none, so offset
                     // and block start differ for the first and agree for the second. Frames count
                     // from 1, BlockTable from 0.
                     EXPECT_NE(m.Frame(1).DataOffset, m.BlockTable[0].BlockStart);
                     EXPECT_EQ(m.Frame(2).DelayMs, 0);  // the control after the last image is dropped
                     EXPECT_EQ(m.Frame(2).DataOffset, m.BlockTable[1].BlockStart);
                   }});
  cases.push_back({"logical size is the frames' largest extent",
                   GifBuilder(2, "GIF89a", 500, 500)
                       .Image({.left = 10, .top = 0, .width = 20, .height = 10})
                       .Image({.left = 0, .top = 5, .width = 25, .height = 40})
                       .Trailer()
                       .bytes,
                   2, [](const GifModel& m) {
                     // The header's 500 x 500 plays no part: the right edges are 10 + 20 = 30 and
                     // 0 + 25 = 25, and the larger one counts.
                     EXPECT_EQ(m.LogicalWidth, 30);
                     // The bottom edges are 0 + 10 = 10 and 5 + 40 = 45.
                     EXPECT_EQ(m.LogicalHeight, 45);
                   }});
  // The first image has a table of its own and would be usable, yet the expected count is 0, not
  // 1.
  cases.push_back({"an image without any colour table refuses the file",
                   GifBuilder(0).Image({.localBits = 2}).Image({}).Trailer().bytes, 0});
  cases.push_back({"local tables are numbered in file order",
                   GifBuilder(0).Image({.localBits = 2}).Image({.localBits = 4}).Trailer().bytes, 2,
                   [](const GifModel& m) {
                     // Local tables count from 1 even when there is no global table, so the second
                     // image has number 2.
                     EXPECT_EQ(m.Frame(2).PaletteNo, 2);
                     EXPECT_EQ(m.PaletteColourCount(2), 16);
                     // Palette entries carry no alpha, so it is masked off the expected colour.
                     EXPECT_EQ(m.Palette(2)[3], gif_test::TestColour(3) & 0xFFFFFF);
                   }});
  return cases;
}

TEST(ScanGif, MalformedAndUnusualFiles) {
  for (const ScanCase& c : ScanCases()) {
    SCOPED_TRACE(c.name);
    // No scan should return -1, so a count that was never set fails the comparison.
    int frames = -1;
    const GifModel model = Scan(c.bytes, frames);
    EXPECT_EQ(frames, c.frames);
    // The checks ask for frames by number, which needs at least one to exist.
    if (frames > 0) c.check(model);
  }
}

TEST(LoadGif, AFailedLoadLeavesTheModelEmpty) {
  GifModel model;
  anigif::DecodeAllHost host;
  model.SourceBytes = GifBuilder().Image({.width = 2, .height = 2}).Trailer().bytes;
  // The first load must succeed, or there would be nothing for the failing one to clear.
  ASSERT_EQ(anigif::LoadGif(model, host), 1);
  model.SourceBytes = GifBuilder(2, "GIF88a").Image({}).bytes;
  EXPECT_EQ(anigif::LoadGif(model, host), 0);
  // The source bytes go too, so a caller has to set them again before another load.
  EXPECT_TRUE(model.SourceBytes.empty());
  EXPECT_TRUE(model.Frames.empty());
  EXPECT_EQ(model.CurrentFrame, 0);
  EXPECT_FALSE(model.Strip.Exists());
  EXPECT_TRUE(model.PaletteStore.empty());
}

}  // namespace
