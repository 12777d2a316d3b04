// The table's idle layout: the tile sizes, the seats' anchors, the face-down wall's places and
// layering at both scales, and what ClearTable and ResetTableLayout reset or leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "table/table_hooks.h"
#include "table/tile_drawing.h"
#include "table_fixture.h"

namespace {

// The image's place in the stacking of Pic1, bottom 0.
int ZOf(const MainForm& f, int image) {
  // Pic1 lists its controls bottom to top. An image absent from the list would get the list's
  // length and so look topmost.
  const auto order = f.Pic1->StackingOrder();
  return static_cast<int>(std::find(order.begin(), order.end(), &f.MJ_Image(image)) - order.begin());
}

// The arrays run by side, 0 bottom, 1 left, 2 top, 3 right, with x before y in the pairs.
struct ScaleCase {
  float scale;
  int16_t width[4], height[4];
  int16_t hand[4][2], river[4][2];
  // The upper image of each side's last stack.
  double last_left[4], last_top[4];
};

// Sizes and anchors are rounded to whole pixels, 48 * 0.78125 = 37.5 going to 38, but the wall's
// places are not. The bottom row starts at 809 and runs left by whole tile widths: 809 - 16 * 36 =
// 233, and small 632.03125 - 16 * 28. The side columns move 4 px right and 15 px up or down per
// stack, scaled but unrounded: 16 * 3.125 = 50 and 16 * 11.71875 = 187.5.
const ScaleCase kScales[] = {
    {1.0f,
     {36, 48, 30, 48},
     {50, 35, 36, 35},
     {{19, 564}, {163, 192}, {842, 122}, {942, 560}},
     {{358, 438}, {287, 238}, {635, 238}, {758, 438}},
     {233, 228, 716, 812},
     {476, 236, 192, 432}},
    {0.78125f,
     {28, 38, 23, 38},
     {39, 27, 28, 27},
     {{15, 441}, {127, 150}, {658, 95}, {736, 438}},
     {{280, 342}, {224, 186}, {496, 186}, {592, 342}},
     {632.03125 - 16 * 28, 128.125 + 50, 184.375 + 16 * 23, 584.375 + 50},
     {371.875, 371.875 - 187.5, 150, 150 + 187.5}},
};

}  // namespace

TEST(WallLayout, SizesAnchorsAndStacksAtBothScales) {
  for (const ScaleCase& c : kScales) {
    SCOPED_TRACE(c.scale);
    LaidOutTable t(c.scale);
    ClearTable(t.client);
    ResetTableLayout(t.client);
    MainForm& f = t.form;
    const double sy = c.scale;
    // How far a stack's lower tile sits below its upper one at scale 1. The check scales it
    // without rounding: 22 gives 17.1875.
    const double drop[4] = {22, 20, 16, 20};
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(side);
      EXPECT_EQ(t.client.display.TileWidth[side], c.width[side]);
      EXPECT_EQ(t.client.display.TileHeight[side], c.height[side]);
      const SeatRecord& s = t.client.table.SeatTable[side];
      EXPECT_EQ(s.HandX, c.hand[side][0]);
      EXPECT_EQ(s.HandY, c.hand[side][1]);
      EXPECT_EQ(s.RiverX, c.river[side][0]);
      EXPECT_EQ(s.RiverY, c.river[side][1]);
      // A fresh river's next place is also the start of its first row.
      EXPECT_EQ(s.RiverRowX, s.RiverX);
      EXPECT_EQ(s.RiverRowY, s.RiverY);
      // A side owns 34 images in 17 stacks, even offsets above odd, so offset 32 is the upper tile
      // of stack 16.
      const forms::Image& last = f.MJ_Image(34 * side + 32);
      EXPECT_DOUBLE_EQ(last.Left(), c.last_left[side]);
      EXPECT_DOUBLE_EQ(last.Top(), c.last_top[side]);
      for (int k = 34 * side; k < 34 * side + 34; ++k) {
        const forms::Image& img = f.MJ_Image(k);
        ASSERT_EQ(img.Width(), c.width[side]) << k;
        ASSERT_EQ(img.Height(), c.height[side]) << k;
        ASSERT_FALSE(img.Visible()) << k;
        if (k % 2) {
          const forms::Image& upper = f.MJ_Image(k - 1);
          ASSERT_DOUBLE_EQ(img.Left(), upper.Left()) << k;
          ASSERT_DOUBLE_EQ(img.Top(), upper.Top() + drop[side] * sy) << k;
        }
      }
    }
  }
}

TEST(WallLayout, LayeringCoversTheRightNeighbours) {
  LaidOutTable t(1.0f);
  ResetTableLayout(t.client);
  const MainForm& f = t.form;
  auto z = [&](int image) { return ZOf(f, image); };
  // Comparing the lowest of one stack with the highest of another proves that both tiles of the
  // first lie above both tiles of the second.
  auto stack_min = [&](int side, int s) { return std::min(z(34 * side + 2 * s), z(34 * side + 2 * s + 1)); };
  auto stack_max = [&](int side, int s) { return std::max(z(34 * side + 2 * s), z(34 * side + 2 * s + 1)); };
  for (int side = 0; side < 4; ++side)
    for (int s = 0; s < 17; ++s) EXPECT_GT(z(34 * side + 2 * s), z(34 * side + 2 * s + 1)) << side << "/" << s;
  for (int s = 1; s < 17; ++s) {
    // Left column: stack s lies above stack s - 1 on the screen, so s - 1 covers it.
    EXPECT_GT(stack_min(1, s - 1), stack_max(1, s)) << s;
    // Right column: stack s lies below stack s - 1.
    EXPECT_GT(stack_min(3, s), stack_max(3, s - 1)) << s;
  }
  // The bottom row's first two upper tiles cover the foot of the right column.
  for (int k = 102; k < 136; ++k) {
    // Images 0 and 2 are the upper tiles of bottom stacks 0 and 1; 102 to 135 are the right
    // column. Its foot reaches 432 + 20 + 35 = 487, past the bottom row's top edge at 476, so the
    // order decides which one shows.
    EXPECT_GT(z(0), z(k));
    EXPECT_GT(z(2), z(k));
  }
  // The top row's first two lower tiles lie behind the top of the left column.
  for (int k = 34; k < 68; ++k) {
    // Images 69 and 71 stand at x 236 and 266, short of the left column's right edge at 228 + 48 =
    // 276. The third stack, at 296, is clear of it.
    EXPECT_LT(z(69), z(k));
    EXPECT_LT(z(71), z(k));
  }
  // Layering twice gives the same order: a hand start after the ready reset lays the same wall.
  std::vector<int> before;
  for (int k = 0; k < 136; ++k) before.push_back(z(k));
  ResetTableLayout(t.client);
  for (int k = 0; k < 136; ++k) EXPECT_EQ(z(k), before[k]) << k;

  // Tiles restacked in play are put back by the next layout, on the widgets too.
  t.form.MJ_Image(5).ZOrder(forms::BringToFront);
  t.form.MJ_Image(0).ZOrder(forms::SendToBack);
  t.form.MJ_Image(70).ZOrder(forms::BringToFront);
  ResetTableLayout(t.client);
  for (int k = 0; k < 136; ++k) EXPECT_EQ(z(k), before[k]) << k;
  std::vector<const QObject*> widgets;
  // Qt keeps child widgets in stacking order, moving a raised one to the end, so this list gives
  // the real order from bottom to top.
  for (const QObject* child : f.Pic1->area().children())
    for (int k = 0; k < 136; ++k)
      if (child == &f.MJ_Image(k).widget()) widgets.push_back(child);
  std::vector<const QObject*> stacked;
  for (const forms::Control* c : f.Pic1->StackingOrder())
    for (int k = 0; k < 136; ++k)
      if (c == &f.MJ_Image(k)) stacked.push_back(&c->widget());
  EXPECT_EQ(widgets, stacked);
}

TEST(WallLayout, ClearTableEmptiesAndResetTableLayoutOnlyHides) {
  // The watch mode changes one result here: ClearTable blanks the Zhuang caption at 0 and leaves
  // it at -1.
  for (int16_t watch : {int16_t{0}, int16_t{-1}}) {
    SCOPED_TRACE(watch);
    LaidOutTable t(1.0f);
    MainForm& f = t.form;
    Client& c = t.client;
    c.connection.WatchMode = watch;
    ShowTilePicture(c, 5, 7);
    ShowTilePicture(c, 77, 20);
    c.table.SeatTable[2].Slots[9].Tile = 0x33;
    c.table.LastTileImage = 5;
    c.loop.PrevBlinkImage = 5;
    c.outcome.CapCodes = {1, 2, 3, 4};
    c.connection.ServerSeatNames[1] = QStringLiteral("甲");
    f.Zhuang->SetCaption(QStringLiteral("东"));
    f.WeXal->SetVisible(true);
    // Emptied first, so the non-null picture expected at the end must have been put back by the
    // calls below.
    f.WeXal->ClearPicture();
    f.VQX_Image->SetVisible(true);
    f.Operation(3).SetEnabled(true);
    f.Operation(3).SetVisible(true);

    // Without ClearTable (the leaving paths, the hand start) the pictures stay.
    ResetTableLayout(c);
    EXPECT_FALSE(f.MJ_Image(5).Visible());
    EXPECT_EQ(f.MJ_Image(77).PictureId(), c.display.TilePictures[20]);
    EXPECT_EQ(c.table.LastTileImage, 5);

    ClearTable(c);
    for (int k = 0; k < 136; ++k) {
      ASSERT_FALSE(f.MJ_Image(k).Visible()) << k;
      ASSERT_EQ(f.MJ_Image(k).PictureId(), -1) << k;
      ASSERT_TRUE(f.MJ_Image(k).Picture()->isNull()) << k;
    }
    EXPECT_EQ(c.table.SeatTable[2].Slots[9].Tile, 0);
    EXPECT_EQ(c.table.LastTileImage, -1);
    EXPECT_EQ(c.loop.PrevBlinkImage, -1);
    EXPECT_EQ(c.outcome.CapCodes, (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(c.connection.ServerSeatNames[1].isEmpty());
    EXPECT_FALSE(f.WeXal->Visible());
    EXPECT_FALSE(f.WeXal->Picture()->isNull());
    EXPECT_FALSE(f.VQX_Image->Visible());
    EXPECT_FALSE(f.Operation(3).Visible());
    EXPECT_FALSE(f.Operation(3).Enabled());
    EXPECT_EQ(f.Zhuang->Caption(), watch ? QStringLiteral("东") : QString());
  }
}

TEST(WallLayout, ResetTableLayoutHidesPerHandControlsAndKeepsAWealthFactor) {
  for (int32_t wealth : {0, 5}) {
    SCOPED_TRACE(wealth);
    LaidOutTable t(0.78125f);
    MainForm& f = t.form;
    Client& c = t.client;
    c.outcome.WealthValue = wealth;
    // The caption is 5 in both runs, so a WealthValue of 0 shows the reset to 1 and a WealthValue
    // of 5 shows the text being kept.
    f.lbwealth->SetCaption(QStringLiteral("5"));
    f.lbwealth->SetVisible(true);
    f.Imgwealth->SetVisible(true);
    f.lblDifen->SetCaption(QStringLiteral("8"));
    f.lblDifen->SetVisible(true);
    for (forms::Control* shown : std::initializer_list<forms::Control*>{
             f.Time_Img, f.Number, f.ZhiNan, f.Host, f.Zhuang, f.Words, &f.Speak(1), &f.Chi(5), &f.Gang(4),
             &f.imgsezi(1), f.imgBeishu, &f.lbfont(2)})
      shown->SetVisible(true);
    // Set against the expected result: the reset must show the bank again while it hides the
    // controls above.
    f.Bank->SetVisible(false);
    c.outcome.HandSubtotals = {1, 2, 3, 4};
    // The three are checked later by their sum, which a flag left at -1 would pull below 0.
    c.outcome.PluginShutdownPending = c.outcome.ResultShowState = c.outcome.DrawnHandItemBoard = -1;
    c.social.ItemsResetDone = -1;

    ResetTableLayout(c);

    for (const forms::Control* hidden : std::initializer_list<const forms::Control*>{
             f.Time_Img, f.Number, f.ZhiNan, f.Host, f.Zhuang, f.Words, &f.Speak(1), &f.Chi(5), &f.Gang(4),
             &f.imgsezi(1), f.imgBeishu, &f.lbfont(2), f.lblDifen})
      EXPECT_FALSE(hidden->Visible());
    EXPECT_EQ(f.lblDifen->Caption(), QStringLiteral("1"));
    EXPECT_EQ(f.lbwealth->Caption(), wealth ? QStringLiteral("5") : QStringLiteral("1"));
    EXPECT_EQ(f.lbwealth->Visible(), wealth != 0);
    EXPECT_EQ(f.Imgwealth->Visible(), wealth != 0);
    EXPECT_TRUE(f.Bank->Visible());
    const auto order = f.Pic1->StackingOrder();
    // The bank lies above every picture and label.
    int last_graphic = -1;
    // Only the Graphic layer counts: controls of another layer may stand higher in the list, so
    // the bank need not be its last entry.
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i]->layer() == forms::Layer::Graphic) last_graphic = static_cast<int>(i);
    EXPECT_EQ(order[last_graphic], f.Bank);
    EXPECT_EQ(c.outcome.HandSubtotals, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(c.outcome.PluginShutdownPending + c.outcome.ResultShowState + c.outcome.DrawnHandItemBoard, 0);
    EXPECT_EQ(c.social.ItemsResetDone, 0);
  }
}

// A tie goes to the even neighbour, so 12.5 gives 12 and -2.5 gives -2, where rounding away from
// zero would give 13 and -3. Results are held to the int16_t range: 1e9 stops at 32767 instead of
// wrapping.
TEST(WallLayout, NearestRoundsHalvesToEven) {
  EXPECT_EQ(Nearest(12.5), 12);
  EXPECT_EQ(Nearest(37.5), 38);
  EXPECT_EQ(Nearest(437.5), 438);
  EXPECT_EQ(Nearest(-2.5), -2);
  EXPECT_EQ(Nearest(13.71875), 14);
  EXPECT_EQ(Nearest(1e9), 32767);
  EXPECT_EQ(Nearest(-1e9), -32768);
}
