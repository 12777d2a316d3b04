// Where the seats' tiles stand: hand slots, meld places, kong stacks and the rivers, at the two
// table scales, in play and on a restored table (whose steps are screen pixels).
#include <gtest/gtest.h>

#include "table/tile_places.h"

namespace {

// Equals 800 / 1024, or 25/32, which a double holds exactly, so scaled steps such as 5 * kSmall =
// 3.90625 bring no rounding error into the expected places.
constexpr double kSmall = 0.78125;

// The hand anchors of the four sides at scale 1 and at the small scale.
constexpr SeatAnchor kAnchor1[4] = {{19, 564}, {163, 192}, {842, 122}, {942, 560}};
// The scale 1 anchors times kSmall, rounded to whole pixels: 19 gives 14.84, so 15, and the tie
// 560 * 0.78125 = 437.5 goes to 438. Steps start from the rounded anchor.
constexpr SeatAnchor kAnchorSmall[4] = {{15, 441}, {127, 150}, {658, 95}, {736, 438}};

struct Expect {
  double left, top;
  Stacking stacking;
};

void ExpectPlace(const TilePlace& p, const Expect& e, TileSize size) {
  EXPECT_DOUBLE_EQ(p.left, e.left);
  EXPECT_DOUBLE_EQ(p.top, e.top);
  EXPECT_EQ(p.stacking, e.stacking);
  EXPECT_DOUBLE_EQ(p.width, size.width);
  EXPECT_DOUBLE_EQ(p.height, size.height);
}

// Sides run 0 bottom, 1 left, 2 top, 3 right. What k counts depends on the test: a hand slot, a
// meld place or a stack column, from 0 in all three.
struct Row {
  const char* what;
  double scale;
  bool restored;  // the restored table's steps are not scaled
  int side, k;
  TileSize size;
  Expect expect;
};

PlaceSteps StepsOf(const Row& r) { return r.restored ? PixelSteps() : ScaledSteps(r.scale, r.scale); }
SeatAnchor AnchorOf(const Row& r) { return (r.scale == 1 ? kAnchor1 : kAnchorSmall)[r.side]; }

}  // namespace

// Rows step by the tile's width: 19 + 4 * 48 = 211 at the bottom. Columns step half a width
// vertically and 5 px to the left, so left slot 4 is 163 - 20 = 143 and 192 + 4 * 17.5 = 262. The
// right side counts k + 1 steps: its small slot 2 is 736 - 3 * 3.90625 = 724.28125, or 736 - 15 =
// 721 when restored.
TEST(TilePlaces, HandSlotsStepAlongTheRow) {
  const Row rows[] = {
      {"bottom, slot 4", 1, false, 0, 4, {48, 66}, {211, 564, Stacking::Unchanged}},
      {"left, slot 4: half a width down", 1, false, 1, 4, {35, 66}, {143, 262, Stacking::Front}},
      {"top, slot 3", 1, false, 2, 3, {34, 48}, {740, 122, Stacking::Unchanged}},
      {"right, slot 0 stands one step in", 1, false, 3, 0, {35, 66}, {937, 542.5, Stacking::Back}},
      {"left, small", kSmall, false, 1, 4, {27, 52}, {111.375, 204, Stacking::Front}},
      {"right, small", kSmall, false, 3, 2, {27, 52}, {724.28125, 397.5, Stacking::Back}},
      {"left, small, restored: 5 px steps", kSmall, true, 1, 4, {27, 52}, {107, 204, Stacking::Front}},
      {"right, small, restored", kSmall, true, 3, 2, {27, 52}, {721, 397.5, Stacking::Back}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ExpectPlace(HandSlotPlace(r.side, r.k, AnchorOf(r), r.size, StepsOf(r)), r.expect, r.size);
  }
}

// Side columns step by the height less 17, and that deduction scales: left place 3 is 192 + 3 * 18
// = 246, and small 150 + 3 * (27 - 13.28125) = 191.15625. The restored table takes off the full
// 17, giving 150 + 3 * 10 = 180. The right side shifts k + 2 steps sideways but rises by k, so
// place 3 is 942 - 25 = 917 and 560 - 54 = 506.
TEST(TilePlaces, MeldTilesOverlapTowardTheMiddle) {
  const Row rows[] = {
      // The first meld of the other seats, slots 2 to 4 at places 3 to 5.
      {"left, place 3", 1, false, 1, 3, {48, 35}, {148, 246, Stacking::Front}},
      {"left, place 5", 1, false, 1, 5, {48, 35}, {138, 282, Stacking::Front}},
      {"top, place 3", 1, false, 2, 3, {34, 48}, {740, 122, Stacking::Unchanged}},
      {"top, place 5", 1, false, 2, 5, {34, 48}, {672, 122, Stacking::Unchanged}},
      {"right, place 3", 1, false, 3, 3, {48, 35}, {917, 506, Stacking::Back}},
      {"right, place 5", 1, false, 3, 5, {48, 35}, {907, 470, Stacking::Back}},
      {"bottom, place 4: 43 px pitch", 1, false, 0, 4, {45, 66}, {191, 564, Stacking::Front}},
      {"left, small", kSmall, false, 1, 3, {38, 27}, {115.28125, 191.15625, Stacking::Front}},
      {"right, small", kSmall, false, 3, 3, {38, 27}, {716.46875, 396.84375, Stacking::Back}},
      {"bottom, small", kSmall, false, 0, 2, {35, 52}, {81.875, 441, Stacking::Front}},
      {"left, small, restored", kSmall, true, 1, 3, {38, 27}, {112, 180, Stacking::Front}},
      {"right, small, restored", kSmall, true, 3, 3, {38, 27}, {711, 408, Stacking::Back}},
      {"bottom, small, restored", kSmall, true, 0, 2, {35, 52}, {81, 441, Stacking::Front}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ExpectPlace(MeldPlace(r.side, r.k, AnchorOf(r), r.size, StepsOf(r)), r.expect, r.size);
  }
}

// The height counts the tiles already below, at 18 px apiece: 564 - 2 * 18 = 528. Bottom columns
// overlap by 5 px, a pitch of 48 - 5 = 43, but by 2 px when restored, 35 - 2 = 33. The side
// columns layer the opposite way to the melds: left is Back, right is Front.
TEST(TilePlaces, KongStacksStandBesideEachOtherAndRise) {
  struct StackRow {
    Row row;
    int height;
  } rows[] = {
      // Red, pizi and wild columns 0 to 2 at scale 1; the bottom seat's width is its hand width.
      {{"bottom, red", 1, false, 0, 0, {48, 66}, {19, 564, Stacking::Unchanged}}, 0},
      {{"bottom, pizi", 1, false, 0, 1, {48, 66}, {62, 564, Stacking::Unchanged}}, 0},
      {{"bottom, wild, third tile", 1, false, 0, 2, {48, 66}, {105, 528, Stacking::Unchanged}}, 2},
      {{"left, pizi", 1, false, 1, 1, {48, 35}, {158, 210, Stacking::Back}}, 0},
      {{"left, wild", 1, false, 1, 2, {48, 35}, {153, 228, Stacking::Back}}, 0},
      {{"top, pizi", 1, false, 2, 1, {34, 48}, {808, 122, Stacking::Unchanged}}, 0},
      {{"top, wild", 1, false, 2, 2, {34, 48}, {774, 122, Stacking::Unchanged}}, 0},
      {{"right, red", 1, false, 3, 0, {48, 35}, {932, 560, Stacking::Front}}, 0},
      {{"right, wild, second tile", 1, false, 3, 2, {48, 35}, {922, 506, Stacking::Front}}, 1},
      {{"bottom, wild, small", kSmall, false, 0, 2, {38, 52}, {83.1875, 426.9375, Stacking::Unchanged}}, 1},
      {{"right, pizi, small", kSmall, false, 3, 1, {38, 27}, {724.28125, 424.28125, Stacking::Front}}, 0},
      {{"bottom, small, restored: 2 px overlap", kSmall, true, 0, 1, {35, 52}, {48, 423, Stacking::Unchanged}}, 1},
      {{"left, small, restored", kSmall, true, 1, 1, {38, 27}, {122, 124, Stacking::Back}}, 2},
  };
  for (const StackRow& s : rows) {
    const Row& r = s.row;
    SCOPED_TRACE(r.what);
    ExpectPlace(StackPlace(r.side, r.k, s.height, AnchorOf(r), r.size, StepsOf(r)), r.expect, r.size);
  }
}

TEST(TilePlaces, RiversHoldEightTilesToARow) {
  struct RiverRow {
    const char* what;
    int side, w, h;
    double scale;
    RiverCursor start;
    int tiles;
    RiverCursor expect;
  } rows[] = {
      {"bottom: 36 px apart", 0, 36, 50, 1, {358, 438, 358, 438}, 3, {466, 438, 358, 438}},
      {"bottom: a new row 32 px up", 0, 36, 50, 1, {358, 438, 358, 438}, 8, {358, 406, 358, 438}},
      {"left: 18 down, 5 left", 1, 48, 35, 1, {287, 238, 287, 238}, 2, {277, 274, 287, 238}},
      {"left: a new column 43 px right", 1, 48, 35, 1, {287, 238, 287, 238}, 8, {330, 238, 287, 238}},
      {"top: 30 px apart", 2, 30, 36, 1, {635, 238, 635, 238}, 1, {605, 238, 635, 238}},
      {"top: a new row 22 px down", 2, 30, 36, 1, {635, 238, 635, 238}, 8, {635, 260, 635, 238}},
      {"right: a new column 43 px left", 3, 48, 35, 1, {758, 438, 758, 438}, 8, {715, 438, 758, 438}},
      {"bottom, small: the row below overlapped", 0, 28, 39, kSmall, {280, 342, 280, 342}, 8, {280, 317, 280, 342}},
      {"left, small: 14 px steps", 1, 38, 27, kSmall, {224, 186, 224, 186}, 3, {209, 228, 224, 186}},
      {"left, small: a new column", 1, 38, 27, kSmall, {224, 186, 224, 186}, 8, {258, 186, 224, 186}},
      {"right, small: a new column", 3, 38, 27, kSmall, {592, 342, 592, 342}, 8, {558, 342, 592, 342}},
      {"no river size yet: stays", 0, 0, 39, kSmall, {280, 342, 280, 342}, 1, {280, 342, 280, 342}},
  };
  for (const RiverRow& r : rows) {
    SCOPED_TRACE(r.what);
    RiverCursor at = r.start;
    // The cursor is fed back in, so whole-pixel rounding adds up: the small left river steps 27 -
    // 13.28125 = 13.71875, yet three tiles go 186, 200, 214, 228, where rounding once at the end
    // would give 227. The eighth step wraps: 287 + 48 - 5 = 330, back at y 238.
    for (int n = 0; n < r.tiles; ++n) at = NextRiverPlace(r.side, at, r.w, r.h, r.scale, r.scale);
    // The comparison also covers the last two numbers, the river's start, which must stay put
    // while the first two move.
    EXPECT_EQ(at, r.expect) << at.x << "," << at.y;
  }
  // Sides 0 and 3 lie under the tiles before them, sides 1 and 2 over them.
  const Stacking stacking[4] = {Stacking::Back, Stacking::Front, Stacking::Front, Stacking::Back};
  for (int side = 0; side < 4; ++side) {
    // The zeros stand in the start fields: the place comes from the cursor's current point alone.
    const TilePlace p = RiverPlace(side, {280, 342, 0, 0}, {28, 39});
    EXPECT_EQ(p, (TilePlace{280, 342, 28, 39, stacking[side]})) << side;
  }
}
