// Deals, draws and the river placement on the real tile images: where each tile lies, its size,
// picture, visibility and stacking, the wall pointers, the pauses and what out-of-range server
// data does.
#include <gtest/gtest.h>

#include <climits>

#include "hand_fixture.h"
#include "support/warning_capture.h"

namespace {

// Where the n-th river tile (from 0) of a side lies, from the river steps measured at each scale.
struct RiverCase {
  float scale;
  int side;
  double x0, y0;
  double along_x, along_y;  // from one tile to the next in a row or column
  double row_x, row_y;      // from one row or column to the next
  double width, height;
};

const RiverCase kRivers[] = {
    {1.0f, 0, 358, 438, 36, 0, 0, -32, 36, 50},
    {1.0f, 1, 287, 238, -5, 18, 43, 0, 48, 35},
    {1.0f, 2, 635, 238, -30, 0, 0, 22, 30, 36},
    {1.0f, 3, 758, 438, -5, -18, -43, 0, 48, 35},
    {0.78125f, 0, 280, 342, 28, 0, 0, -25, 28, 39},
    {0.78125f, 1, 224, 186, -5, 14, 34, 0, 38, 27},
    {0.78125f, 2, 496, 186, -23, 0, 0, 17, 23, 28},
    {0.78125f, 3, 592, 342, -5, -14, -34, 0, 38, 27},
};

// Plays `n` discards of `side` into its river, alternating with another seat that draws and
// discards too (the seat on side 3 when the local seat discards, so each local discard is placed).
// Returns the images of the side's river in the order placed.
std::vector<int> PlayRiver(HandTable& t, int side, int n) {
  const int other = side == 0 ? 3 : (side == 3 ? 2 : 3);
  t.Seat(side).IsDealer = -1;
  for (int d = 0; d < 3; ++d) {
    t.Deal(side, {0x81, 0x82, 0x83, 0x84});
    t.Deal(other);
  }
  t.Draw(other);  // 13 each, the side draws first
  std::vector<int> river;
  for (int i = 0; i < n; ++i) {
    t.Draw(side, 0x25);
    if (side == 0) {
      const SeatRecord& s = t.Seat(0);
      t.LocalDiscard(s.FirstConcealed + s.ConcealedCount - 1);
    } else {
      t.OtherDiscard(side, 0x25);
    }
    river.push_back(t.client.table.LastTileImage);
    t.Draw(other);
    t.OtherDiscard(other, 0x21);
  }
  return river;
}

}  // namespace

TEST(DealDisplay, RiversHoldEightToARowAndGrowTowardTheMiddle) {
  for (const RiverCase& c : kRivers) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " side " << c.side);
    HandTable t(c.scale, 40);
    const std::vector<int> river = PlayRiver(t, c.side, 26);
    for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 24, 25}) {
      SCOPED_TRACE(n);
      const forms::Image& img = t.Img(river[n]);
      EXPECT_DOUBLE_EQ(img.Left(), c.x0 + (n % 8) * c.along_x + (n / 8) * c.row_x);
      EXPECT_DOUBLE_EQ(img.Top(), c.y0 + (n % 8) * c.along_y + (n / 8) * c.row_y);
      EXPECT_DOUBLE_EQ(img.Width(), c.width);
      EXPECT_DOUBLE_EQ(img.Height(), c.height);
      EXPECT_TRUE(img.Visible());
      EXPECT_EQ(t.PictureOf(river[n]), t.TilePicture(PictureIndex(c.side, 0x25)));
    }
    // The next place has moved on past the last tile placed.
    const SeatRecord& s = t.Seat(c.side);
    EXPECT_DOUBLE_EQ(s.RiverX, c.x0 + 2 * c.along_x + 3 * c.row_x);
    EXPECT_DOUBLE_EQ(s.RiverY, c.y0 + 2 * c.along_y + 3 * c.row_y);
  }
}

TEST(DealDisplay, RiverStackingAtEverySide) {
  HandTable t(1.0f, 40);
  // Bottom and top rows: the row nearer the bottom of the screen covers the one behind it.
  const std::vector<int> bottom = PlayRiver(t, 0, 17);
  for (int n = 8; n < 17; ++n) EXPECT_LT(t.Z(bottom[n]), t.Z(bottom[n - 8])) << n;

  HandTable left(1.0f, 40);
  const std::vector<int> l = PlayRiver(left, 1, 10);
  for (int n = 1; n < 10; ++n) EXPECT_GT(left.Z(l[n]), left.Z(l[n - 1])) << n;
}

TEST(DealDisplay, RightRiverIsRelayeredAfterEveryTile) {
  HandTable t(1.0f, 40);
  const int other = 2;
  t.Seat(3).IsDealer = -1;
  for (int d = 0; d < 3; ++d) {
    t.Deal(3);
    t.Deal(other);
  }
  t.Draw(other);
  std::vector<int> river;
  for (int n = 1; n <= 27; ++n) {
    SCOPED_TRACE(n);
    t.Draw(3);
    t.OtherDiscard(3, 0x47);
    // A discard of the right seat lies behind the other tile images until it is placed.
    EXPECT_EQ(t.Z(t.client.table.LastTileImage), 0);
    river.push_back(t.client.table.LastTileImage);
    t.Draw(other);
    ASSERT_EQ(t.client.table.RightRiverCount, n);
    EXPECT_EQ(t.client.table.RightRiverImages[n - 1], river.back());
    // Within a column the earlier tile lies above the later one; the newest column lies above the
    // column before it.
    const int column = (n - 1) / 8;
    for (int a = 8 * column; a < n; ++a)
      for (int b = a + 1; b < n; ++b) EXPECT_GT(t.Z(river[a]), t.Z(river[b])) << a << " over " << b;
    if (column >= 1) {
      for (int a = 8 * column; a < n; ++a)
        for (int b = 8 * (column - 1); b < 8 * column; ++b) EXPECT_GT(t.Z(river[a]), t.Z(river[b]));
    }
    t.OtherDiscard(other, 0x11);
  }
}

TEST(DealDisplay, RiverPlacementWaitsSkipsAndPauses) {
  HandTable t(1.0f, 40);
  auto& m = t.client.table;
  t.DealHand(0, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
  t.NameWildTile(0x29, 0x28);
  const int indicator = t.client.hand.IndicatorWallPos;

  // The start of a hand: nothing waits in the middle, no pause, the indicator stays where it lies.
  const qint64 slept = t.fake.clock.SleptMs();
  EXPECT_EQ(m.LastTileImage, -1);

  // The local discard waits while a seat other than the one on side 3 draws.
  t.LocalDiscard(8);
  const int discard = m.LastTileImage;
  const double left = t.Img(discard).Left(), top = t.Img(discard).Top();
  t.client.loop.BlinkCount = 0;
  t.Img(100).ZOrder(forms::BringToFront);
  t.Draw(2);
  EXPECT_EQ(t.fake.clock.SleptMs() - slept, 400);
  EXPECT_DOUBLE_EQ(t.Img(discard).Left(), left);
  EXPECT_DOUBLE_EQ(t.Img(discard).Top(), top);
  EXPECT_EQ(t.client.loop.BlinkCount, 0);
  EXPECT_GT(t.Z(indicator), t.Z(100));

  // The seat on side 3 draws: the tile goes to the local river and blinks.
  t.Draw(3);
  EXPECT_DOUBLE_EQ(t.Img(discard).Left(), 358);
  EXPECT_DOUBLE_EQ(t.Img(discard).Top(), 438);
  EXPECT_EQ(t.client.loop.BlinkCount, 3);
  EXPECT_EQ(m.LastTileImage, discard);

  // A kong took the tile: no pause, it stays, the draw comes from the back, both flags reset.
  t.OtherDiscard(3, 0x43);
  const int claimed = m.LastTileImage;
  const double claimed_left = t.Img(claimed).Left();
  m.SkipRiverPlacement = -1;
  m.DrawFromFront = 0;
  const int back = m.WallBack;
  const qint64 before = t.fake.clock.SleptMs();
  t.Draw(3);
  EXPECT_EQ(t.fake.clock.SleptMs(), before);
  EXPECT_DOUBLE_EQ(t.Img(claimed).Left(), claimed_left);
  EXPECT_EQ(m.SkipRiverPlacement, 0);
  EXPECT_EQ(m.DrawFromFront, -1);
  const SeatRecord& right = t.Seat(3);
  EXPECT_EQ(right.Slots[right.FirstConcealed + right.ConcealedCount - 1].Image, back);
}

TEST(DealDisplay, NothingWaitingMeansNoPauseAndNoIndicatorRaise) {
  HandTable t(1.0f, 40);
  t.client.hand.IndicatorWallPos = 70;
  t.Img(5).ZOrder(forms::BringToFront);
  t.Deal(1);
  t.Draw(1);
  EXPECT_EQ(t.fake.clock.SleptMs(), 0);
  EXPECT_LT(t.Z(70), t.Z(5));
}

TEST(DealDisplay, TilesToSideOneRaiseTheLocalWildKongStack) {
  struct Case {
    const char* what;
    int side;
    bool deal;
    int kongs;  // WildKongs of side 0
  } cases[] = {
      {"a draw to side 1", 1, false, 2},
      {"a deal to side 1", 1, true, 1},
      {"a draw to side 1, no kong", 1, false, 0},
      {"a draw to side 2", 2, false, 2},
  };
  const int stack[4] = {130, 131, 132, 133};  // rows 4 to 7 of side 0, bottom first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandTable t(1.0f, 40);
    t.Seat(0).WildKongs = static_cast<int16_t>(c.kongs);
    for (int j = 0; j < 4; ++j) {
      t.client.table.SpecialKongStacks[4 + j][0] = static_cast<int16_t>(stack[j]);
      t.Img(stack[j]).ZOrder(forms::SendToBack);
    }
    if (c.deal)
      t.Deal(c.side);
    else
      t.Draw(c.side);
    const SeatRecord& s = t.Seat(c.side);
    int lowest = INT_MAX, highest = -1;  // of the images just given
    for (int k = s.FirstConcealed; k < s.FirstConcealed + s.ConcealedCount; ++k) {
      lowest = std::min(lowest, t.Z(s.Slots[k].Image));
      highest = std::max(highest, t.Z(s.Slots[k].Image));
    }
    const int raised = c.side == 1 ? c.kongs : 0;
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(j);
      if (j < raised) {
        EXPECT_GT(t.Z(stack[j]), highest) << "the stack lies over side 1's hand";
        if (j > 0) {
          EXPECT_GT(t.Z(stack[j]), t.Z(stack[j - 1])) << "in row order";
        }
      } else {
        EXPECT_LT(t.Z(stack[j]), lowest) << "left where it was";
      }
    }
  }
}

TEST(DealDisplay, WallPointersWrapAndBackDrawsCarryTheIndicator) {
  HandTable t(1.0f, 134);
  auto& m = t.client.table;
  // The front wraps from 135 to 0.
  t.Deal(2);
  const SeatRecord& top = t.Seat(2);
  EXPECT_EQ(top.Slots[4].Image, 134);
  EXPECT_EQ(top.Slots[5].Image, 135);
  EXPECT_EQ(top.Slots[6].Image, 0);
  EXPECT_EQ(top.Slots[7].Image, 1);
  EXPECT_EQ(m.WallFront, 2);

  // A deal ignores DrawFromFront and resets it.
  m.DrawFromFront = 0;
  t.Deal(2);
  EXPECT_EQ(top.Slots[8].Image, 2);
  EXPECT_EQ(m.DrawFromFront, -1);

  // Replacement draws walk the back: 134, 135, 132, ... and from 1 on to 134. The indicator lies on
  // the stack at the new back, raised by a lower tile's drop of that wall side.
  struct BackDraw {
    int16_t back, taken, next;
    double raise, width, height;
    int view;
  } draws[] = {{134, 134, 135, 20, 48, 35, 3}, {135, 135, 132, 20, 48, 35, 3}, {1, 1, 134, 20, 48, 35, 3},
               {67, 67, 64, 20, 48, 35, 1}, {100, 100, 101, 16, 30, 36, 2}, {32, 32, 33, 22, 36, 50, 0}};
  t.NameWildTile(0x16, 0x15);
  const int indicator = t.client.hand.IndicatorWallPos;
  for (const BackDraw& d : draws) {
    SCOPED_TRACE(d.back);
    m.WallBack = d.back;
    m.DrawFromFront = 0;
    const int before = t.Seat(1).ConcealedCount;
    t.Seat(1).ConcealedCount = 0;
    t.Draw(1);
    EXPECT_EQ(t.Seat(1).Slots[4].Image, d.taken);
    EXPECT_EQ(m.WallBack, d.next);
    const forms::Image& ind = t.Img(indicator);
    EXPECT_DOUBLE_EQ(ind.Left(), t.Img(d.next).Left());
    EXPECT_DOUBLE_EQ(ind.Top(), t.Img(d.next).Top() - d.raise);
    EXPECT_DOUBLE_EQ(ind.Width(), d.width);
    EXPECT_DOUBLE_EQ(ind.Height(), d.height);
    EXPECT_TRUE(ind.Visible());
    EXPECT_EQ(t.PictureOf(indicator), t.TilePicture(36 * d.view + 4));  // the red dragon face up
    t.Seat(1).ConcealedCount = static_cast<int16_t>(before);
  }
}

TEST(DealDisplay, HandsOfEverySideAndTheDealersFourteenth) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    for (int dealer = 0; dealer < 4; ++dealer) {
      SCOPED_TRACE(dealer);
      HandTable t(scale, 40);
      const double sx = t.sx(), sy = t.sy();
      t.DealHand(dealer, {0x85, 0x23, 0x11, 0x42, 0x81, 0x16, 0x29, 0x29, 0x47, 0x88, 0x13, 0x21, 0x44, 0x45});
      for (int side = 1; side < 4; ++side) {
        SCOPED_TRACE(side);
        const SeatRecord& s = t.Seat(side);
        const double w = Nearest((side == 2 ? 36 : 35) * sx), h = Nearest((side == 2 ? 50 : 66) * sy);
        const int count = side == dealer ? 14 : 13;
        ASSERT_EQ(s.ConcealedCount, count);
        for (int k = 4; k < 4 + count; ++k) {
          const forms::Image& img = t.Img(s.Slots[k].Image);
          const double apart = k == 17 ? 10 : 0;
          double left = 0, top = 0;
          if (side == 1) left = s.HandX - 5 * sx * k, top = s.HandY + k * w / 2 + apart * sy;
          if (side == 2) left = s.HandX - k * w - apart * sx, top = s.HandY;
          if (side == 3) left = s.HandX - 5 * sx * (k + 1), top = s.HandY - (k + 1) * w / 2 - apart * sy;
          EXPECT_DOUBLE_EQ(img.Left(), left) << k;
          EXPECT_DOUBLE_EQ(img.Top(), top) << k;
          EXPECT_EQ(img.Width(), w);
          EXPECT_EQ(img.Height(), h);
          EXPECT_TRUE(img.Visible());
          EXPECT_EQ(t.PictureOf(s.Slots[k].Image), t.TilePicture(36 * side + 7));
          EXPECT_EQ(s.Slots[k].Tile, 0);
          if (k > 4 && side == 1) { EXPECT_GT(t.Z(s.Slots[k].Image), t.Z(s.Slots[k - 1].Image)); }
          if (k > 4 && side == 3) { EXPECT_LT(t.Z(s.Slots[k].Image), t.Z(s.Slots[k - 1].Image)); }
        }
      }
      // The local hand: complete at 14 for the dealer, 13 otherwise; then sorted and face up.
      const SeatRecord& me = t.Seat(0);
      const std::vector<TileCode> sorted13 = {0x81, 0x85, 0x88, 0x42, 0x44, 0x47, 0x21, 0x23, 0x29, 0x29, 0x11, 0x13, 0x16};
      const std::vector<TileCode> sorted14 = {0x81, 0x85, 0x88, 0x42, 0x44, 0x45, 0x47, 0x21, 0x23, 0x29, 0x29, 0x11, 0x13, 0x16};
      const std::vector<TileCode>& sorted = dealer == 0 ? sorted14 : sorted13;
      ASSERT_EQ(me.ConcealedCount, static_cast<int>(sorted.size()));
      EXPECT_EQ(t.fake.clock.SleptMs(), 1000);  // the face-down moment, once
      for (int i = 0; i < me.ConcealedCount; ++i) {
        const HandSlot& slot = me.Slots[4 + i];
        EXPECT_EQ(slot.Tile, sorted[i]) << i;
        EXPECT_EQ(t.PictureOf(slot.Image), t.TilePicture(PictureIndex(4, sorted[i]))) << i;
        const forms::Image& img = t.Img(slot.Image);
        EXPECT_DOUBLE_EQ(img.Left(), me.HandX + (4 + i) * Nearest(48 * sx)) << i;
        EXPECT_DOUBLE_EQ(img.Top(), me.HandY);
        EXPECT_EQ(img.Width(), Nearest(48 * sx));
        EXPECT_EQ(img.Height(), Nearest(78 * sy));
      }
      EXPECT_EQ(t.client.table.WallFront, 40 + 53);
    }
  }
}

TEST(DealDisplay, LocalDrawsBeforeAndAfterTheWildTile) {
  HandTable t(1.0f, 40);
  auto& m = t.client.table;
  t.DealHand(1, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44});
  SeatRecord& me = t.Seat(0);

  // A replacement draw before the wild tile is named: half a tile apart, no close-up, no sort.
  const int raised = me.Slots[6].Image;
  t.Img(raised).SetTop(me.HandY - 20);
  m.DrawFromFront = 0;
  t.Draw(0, 0x11);
  ASSERT_EQ(me.ConcealedCount, 14);
  EXPECT_EQ(me.Slots[17].Tile, 0x11);
  EXPECT_DOUBLE_EQ(t.Img(me.Slots[17].Image).Left(), 19 + 17 * 48 + 24);
  EXPECT_DOUBLE_EQ(t.Img(raised).Top(), me.HandY - 20);
  EXPECT_EQ(t.PictureOf(me.Slots[17].Image), t.TilePicture(PictureIndex(4, 0x11)));
  --me.ConcealedCount;  // as if it was discarded at once

  // Once the wild tile is named a front draw lies apart too, and closes up and lowers the row.
  t.NameWildTile(0x44, 0x43);
  EXPECT_EQ(me.Slots[4].Tile, 0x44);
  t.Img(me.Slots[6].Image).SetTop(me.HandY - 20);
  t.Draw(0, 0x13);
  EXPECT_DOUBLE_EQ(t.Img(me.Slots[6].Image).Top(), me.HandY);
  EXPECT_DOUBLE_EQ(t.Img(me.Slots[17].Image).Left(), 19 + 17 * 48 + 24);
  for (int i = 4; i < 17; ++i) EXPECT_DOUBLE_EQ(t.Img(me.Slots[i].Image).Left(), 19 + i * 48) << i;
  --me.ConcealedCount;

  // A replacement draw after it sorts the row first: the tile drawn last time joins its place.
  me.Slots[16].Tile = 0x11;
  ShowTilePicture(t.client, me.Slots[16].Image, PictureIndex(4, 0x11));
  m.DrawFromFront = 0;
  t.Draw(0, 0x29);
  const std::vector<TileCode> row = {0x44, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x11, 0x29};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(me.Slots[4 + i].Tile, row[i]) << i;
  EXPECT_EQ(t.PictureOf(me.Slots[15].Image), t.TilePicture(PictureIndex(4, 0x28)));
}

TEST(DealDisplay, OutOfRangeServerDataIsIgnored) {
  testing_support::WarningCapture warnings;
  HandTable t(1.0f, 40);
  auto& m = t.client.table;
  // A row that would run past the last slot takes no wall tile.
  t.Seat(2).ConcealedCount = 14;
  t.Draw(2);
  t.Deal(2);
  EXPECT_EQ(t.Seat(2).ConcealedCount, 14);
  EXPECT_EQ(m.WallFront, 40);
  t.Seat(2).ConcealedCount = 13;
  t.Draw(2);
  EXPECT_EQ(t.Seat(2).ConcealedCount, 14);
  t.Seat(2).FirstConcealed = 16;
  t.Deal(2);
  EXPECT_EQ(t.Seat(2).ConcealedCount, 14);
  // Seat bits that are no seat, a count that is no deal.
  PlaceDiscardAndDeal(t.client, 0, 1, {});
  PlaceDiscardAndDeal(t.client, 3, 4, {});
  PlaceDiscardAndDeal(t.client, 1, 5, {});
  EXPECT_EQ(m.WallFront, 41);
  // Wall pointers, a waiting image and an indicator outside the 136 images.
  m.WallBack = 136;
  m.DrawFromFront = 0;
  t.Draw(1);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 0);
  m.LastTileImage = 200;
  m.LastDiscardSide = 1;
  t.client.hand.IndicatorWallPos = -3;
  m.WallBack = 10;
  t.Draw(1);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 1);
  EXPECT_EQ(t.Seat(1).RiverX, 287);
  // A right river longer than the wall has images keeps placing without entries.
  m.RightRiverCount = kRightRiverImages;
  m.LastTileImage = 50;
  m.LastDiscardSide = 3;
  t.Draw(1);
  EXPECT_EQ(m.RightRiverCount, kRightRiverImages);
  EXPECT_DOUBLE_EQ(t.Img(50).Left(), 758);
  EXPECT_FALSE(warnings.warnings.isEmpty());
}

TEST(DealDisplay, AWallWithoutItsImagesIsTheTablesOwnFault) {
  testing_support::WarningCapture warnings;
  LaidOutTable t(1.0f, /*layout=*/false);
  t.client.connection.LobbyTitle = QStringLiteral("lobby");
  t.client.table.SeatTable[0].SeatBit = 1;
  t.client.table.WallFront = 5;
  PlaceDiscardAndDeal(t.client, 1, 1, {0, 0, 0, 0x21});
  EXPECT_TRUE(t.fake.exit.ended);
  ASSERT_FALSE(t.fake.lobby.frames.isEmpty());
  EXPECT_EQ(t.fake.lobby.frames.back().wparam, 0xF120u);  // restored
}
