/*
 * Checks the pictures the platform layer hands out, by id through ResourceGif and by name through
 * ResourceFile. ExpectedGifs holds the table of ids and sizes, and a walk over the ids from -2 to
 * 2000 compares each with it, so an added, lost or resized picture shows up there. ReadGif decodes
 * through Qt and gives just the first frame; the animation test therefore reads picture 876 with
 * giflib, which exposes each frame's place, delay and disposal.
 */
#include "platform/resources.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

QImage ReadGif(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  // QImageReader opens the buffer itself. When decoding fails, read returns a null image of size 0
  // x 0, so the size checks catch a broken picture as well.
  QImageReader reader(&buffer, "gif");
  return reader.read();
}

// The picture sizes the picture tables depend on, by id; `upTo` is the largest size of a range whose
// pictures may differ.
struct Expected {
  QSize size;
  // The default QSize() is -1 x -1 and not valid; it marks an entry whose size must match exactly.
  QSize upTo;
};

std::map<int, Expected> ExpectedGifs() {
  std::map<int, Expected> ids;
  // Both ends are included, and a later call overwrites an earlier one for the same id. The order
  // of the calls therefore counts: 192 must follow 191 to 200.
  auto range = [&](int first, int last, QSize size, QSize upTo = QSize()) {
    for (int id = first; id <= last; ++id) ids[id] = {size, upTo};
  };
  range(101, 102, {48, 30});
  range(103, 120, {55, 31});
  range(381, 398, {43, 24});
  range(126, 129, {77, 77});
  range(130, 133, {70, 29});
  range(134, 137, {64, 26});
  // Three ids a button: button 0 takes 141, 142 and the taller 143, button 4 takes 153 to 155.
  for (int button = 0; button < 5; ++button) {
    range(141 + 3 * button, 142 + 3 * button, {50, 69});
    range(143 + 3 * button, 143 + 3 * button, {50, 71});
  }
  range(156, 158, {70, 28});
  range(161, 166, {50, 56});
  range(167, 176, {45, 44}, {58, 56});
  range(182, 182, {84, 27});
  range(183, 190, {43, 27}, {84, 58});
  range(191, 200, {85, 90});
  range(192, 192, {87, 92});
  range(401, 410, {85, 90});
  const QSize faces[5] = {{50, 58}, {59, 46}, {34, 37}, {59, 46}, {50, 77}};
  const QSize standing[5] = {{50, 77}, {33, 66}, {34, 50}, {34, 66}, {50, 77}};
  const QSize lying[5] = {{38, 56}, {50, 44}, {33, 37}, {50, 44}, {38, 56}};
  // Each view owns 36 ids. View 1 fills 237 to 272 with its face size and then replaces 244 and
  // 245 with the standing and lying sizes.
  for (int view = 0; view < 5; ++view) {
    range(201 + 36 * view, 236 + 36 * view, faces[view]);
    range(208 + 36 * view, 208 + 36 * view, standing[view]);
    range(209 + 36 * view, 209 + 36 * view, lying[view]);
  }
  range(600, 605, {24, 24});
  range(876, 877, {150, 143});
  return ids;
}

bool Within(QSize size, QSize low, QSize high) {
  return size.width() >= low.width() && size.height() >= low.height() && size.width() <= high.width() &&
         size.height() <= high.height();
}

TEST(ResourcesTest, EveryNumberedPictureHasItsSizeAndNoOtherIdExists) {
  const std::map<int, Expected> expected = ExpectedGifs();
  for (int id = -2; id <= 2000; ++id) {
    SCOPED_TRACE(id);
    const QByteArray bytes = platform::ResourceGif(id);
    const auto it = expected.find(id);
    if (it == expected.end()) {
      EXPECT_TRUE(bytes.isEmpty());
      continue;
    }
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.startsWith("GIF89a") || bytes.startsWith("GIF87a"));
    const QSize size = ReadGif(bytes).size();
    if (it->second.upTo.isValid())
      EXPECT_TRUE(Within(size, it->second.size, it->second.upTo)) << size.width() << "x" << size.height();
    else
      EXPECT_EQ(size, it->second.size);
  }
}

TEST(ResourcesTest, IdsAskedForButAbsentStayMissing) {
  for (int id : {450, 501, 503, 0, -1, 32768, 70000}) EXPECT_TRUE(platform::ResourceGif(id).isEmpty()) << id;
}

TEST(ResourcesTest, PicturesThatMustDifferDoDiffer) {
  // Each tile face within a view, and each button against its pointer-over picture.
  for (int view = 0; view < 5; ++view) {
    // Positions 7 and 8 are the standing and lying pictures (208 and 209 in view 0), not faces.
    // The other 34 give 561 pairs a view.
    std::vector<QImage> faces;
    for (int k = 0; k < 36; ++k)
      if (k != 7 && k != 8) faces.push_back(ReadGif(platform::ResourceGif(201 + 36 * view + k)));
    for (size_t a = 0; a < faces.size(); ++a)
      for (size_t b = a + 1; b < faces.size(); ++b) EXPECT_NE(faces[a], faces[b]) << view << " " << a << " " << b;
  }
  // Two pictures that fail to load are both null images and compare equal, so a missing pair fails
  // here too.
  for (int id = 101; id <= 119; id += 2) EXPECT_NE(ReadGif(platform::ResourceGif(id)), ReadGif(platform::ResourceGif(id + 1)));
  for (int id = 381; id <= 397; id += 2) EXPECT_NE(ReadGif(platform::ResourceGif(id)), ReadGif(platform::ResourceGif(id + 1)));
  for (int id = 126; id <= 128; ++id) EXPECT_NE(ReadGif(platform::ResourceGif(id)), ReadGif(platform::ResourceGif(id + 1)));
}

TEST(ResourcesTest, NamedPicturesHaveTheirSizes) {
  const std::vector<std::pair<const char*, QSize>> named = {
      {"table_1024.gif", {1024, 768}},   {"table_800.gif", {800, 600}},     {"wild_panel.gif", {73, 130}},
      {"wild_panel_run.gif", {73, 130}}, {"pizi_panel.gif", {144, 130}},    {"pizi_panel_run.gif", {144, 130}},
      {"countdown.gif", {81, 38}},       {"ready.gif", {142, 158}},         {"bank.gif", {55, 31}},
      {"badge_dice.gif", {80, 29}},      {"badge_wealth.gif", {80, 29}},    {"notice.gif", {82, 80}},
      {"bubble_1.gif", {81, 81}},        {"bubble_2.gif", {81, 81}},        {"bubble_3.gif", {81, 81}},
      {"shuffle.gif", {185, 35}},        {"dealer.gif", {71, 25}},          {"location.gif", {394, 39}},
      {"frame_skin.gif", {46, 220}},     {"frame_min_1.gif", {16, 16}},     {"frame_min_2.gif", {16, 16}},
      {"frame_min_3.gif", {16, 16}},     {"frame_close_1.gif", {16, 16}},   {"frame_close_2.gif", {16, 16}},
      {"frame_close_3.gif", {16, 16}},   {"icon.gif", {48, 48}},            {"exit_dialog.gif", {320, 180}},
      {"other_exit_dialog.gif", {319, 180}}, {"other_exit_ok.gif", {70, 30}}, {"other_exit_cancel.gif", {70, 30}},
      {"score_board.gif", {639, 480}},   {"score_close_0.gif", {19, 21}},   {"score_close_1.gif", {21, 21}},
      {"hero_board.gif", {655, 454}},    {"zhahu.gif", {348, 63}},          {"zhahu_close.gif", {16, 16}},
      {"chat_window.gif", {319, 181}},   {"phrase_window.gif", {319, 180}}, {"speak_box_0.gif", {174, 92}},
      {"speak_box_1.gif", {198, 92}},    {"speak_box_2.gif", {208, 104}},   {"speak_box_3.gif", {208, 104}},
      {"card.gif", {220, 330}},          {"sound_settings.gif", {220, 330}}, {"sound_label_0.gif", {91, 35}},
      {"sound_label_1.gif", {91, 35}},   {"sound_label_2.gif", {91, 35}},   {"sound_label_3.gif", {91, 35}},
  };
  for (const auto& [name, size] : named) EXPECT_EQ(ReadGif(platform::ResourceFile(name)).size(), size) << name;
  // The table pictures are opaque: the table's own background must never show through.
  const QImage table = ReadGif(platform::ResourceFile("table_800.gif"));
  EXPECT_FALSE(table.hasAlphaChannel() && table.pixelColor(400, 300).alpha() < 255);
}

// A name has to match whole: directory parts, another case, a missing extension and a trailing
// slash or line break each give an empty result rather than a near match.
TEST(ResourcesTest, OnlyPlainNamesReachNamedPictures) {
  for (const char* name : {"../gif/101.gif", "/art/icon.gif", "ICON.gif", "icon", "", ".gif", "icon.gif/",
                           "gif/101.gif", "icon.gif\n"})
    EXPECT_TRUE(platform::ResourceFile(name).isEmpty()) << name;
}

// giflib reads the animation from memory.
struct MemoryReader {
  QByteArray bytes;
  int offset = 0;
};

// The read callback for giflib, which gets the MemoryReader back through UserData. It returns the
// count it copied: with 5 bytes left and 10 asked for, 5, and then 0, so offset cannot pass the
// end.
int ReadMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const int n = std::max(0, std::min(length, int(reader->bytes.size()) - reader->offset));
  std::memcpy(out, reader->bytes.constData() + reader->offset, size_t(n));
  reader->offset += n;
  return n;
}

TEST(ResourcesTest, WildRunAnimationHasItsFramesDelaysAndDisposals) {
  MemoryReader reader{platform::ResourceGif(876)};
  int error = 0;
  // reader is declared first because the open file reads from it. If DGifOpen fails, the pointer
  // is null and the deleter is not run.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&reader, ReadMemory, &error), [](GifFileType* g) {
    int e = 0;
    DGifCloseFile(g, &e);
  });
  ASSERT_TRUE(gif);
  // ImageCount and SavedImages are filled by DGifSlurp, so the frame checks have to follow it.
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  EXPECT_EQ(gif->SWidth, 150);
  EXPECT_EQ(gif->SHeight, 143);
  ASSERT_NE(gif->SColorMap, nullptr);
  EXPECT_EQ(gif->SColorMap->ColorCount, 256);
  ASSERT_EQ(gif->ImageCount, 13);
  int totalDelay = 0, stripWidth = 0, stripHeight = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    SCOPED_TRACE(i + 1);
    const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
    // No frame brings its own palette, so the global one of 256 colours serves them all and index
    // 255 means transparent throughout.
    EXPECT_EQ(desc.ColorMap, nullptr);
    EXPECT_LE(desc.Left + desc.Width, 150);
    EXPECT_LE(desc.Top + desc.Height, 143);
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &gcb), GIF_OK);
    EXPECT_EQ(gcb.TransparentColor, 255);
    // The sixth frame clears its area when it ends; the others stay and are drawn over.
    EXPECT_EQ(gcb.DisposalMode, i == 5 ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT);
    EXPECT_GE(gcb.DelayTime, 5);
    totalDelay += gcb.DelayTime;
    stripWidth += desc.Width;
    stripHeight = std::max(stripHeight, desc.Height);
  }
  EXPECT_EQ(totalDelay, 730);  // 7.3 s for one pass
  // The animated control lays the frames side by side in one strip of this size.
  EXPECT_EQ(stripWidth, 1002);
  EXPECT_EQ(stripHeight, 143);
  // The second frame covers just 38 x 70 of the 150 x 143 canvas, which works because the first
  // frame stays under it.
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.Width, 38);
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.Height, 70);
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.Width, 150);
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.Height, 143);
}

}  // namespace
