// The row order of a seat's hand, the special tiles' counts, which pictures a sort repaints, and
// the look-up of a tile image in the local hand.
#include <gtest/gtest.h>

#include "hand_fixture.h"
#include "support/warning_capture.h"

namespace {

void SetRow(HandTable& t, int side, const std::vector<TileCode>& codes) {
  SeatRecord& s = t.Seat(side);
  for (size_t i = 0; i < codes.size(); ++i) {
    const int slot = s.FirstConcealed + static_cast<int>(i);
    s.Slots[slot] = {SlotConcealed, codes[i], static_cast<int16_t>(34 * side + slot)};
    ShowTilePicture(t.client, static_cast<int16_t>(34 * side + slot), PictureIndex(side == 0 ? 4 : side, codes[i]));
  }
  s.ConcealedCount = static_cast<int16_t>(codes.size());
}

std::vector<TileCode> Row(HandTable& t, int side, int count) {
  const SeatRecord& s = t.Seat(side);
  std::vector<TileCode> row;
  for (int i = 0; i < count; ++i) row.push_back(s.Slots[s.FirstConcealed + i].Tile);
  return row;
}

}  // namespace

TEST(HandSorting, RowOrderAndSpecialTiles) {
  struct Case {
    const char* name;
    TileCode wild, pizi;
    std::vector<TileCode> row, sorted;
    int16_t wild_count, red_count, pizi_count;
  } cases[] = {
      {"no special tile", -1, 0, {0x85, 0x23, 0x11, 0x42, 0x81}, {0x81, 0x85, 0x42, 0x23, 0x11}, 0, 0, 0},
      {"wild, red and pizi", 0x23, 0x49, {0x15, 0x23, 0x23, 0x49, 0x82}, {0x23, 0x23, 0x15, 0x49, 0x82}, 2, 1, 1},
      {"no wild yet, red first", -1, 0x16, {0x81, 0x15, 0x42, 0x15, 0x16}, {0x15, 0x15, 0x16, 0x81, 0x42}, 0, 2, 1},
      {"equal tiles stay together", -1, 0, {0x29, 0x81, 0x29, 0x81, 0x29}, {0x81, 0x81, 0x29, 0x29, 0x29}, 0, 0, 0},
      // A wild tile named equal to the red dragon or the pizi tile counts and sorts once.
      {"wild is the red dragon", 0x15, 0x49, {0x81, 0x15, 0x49, 0x15, 0x22}, {0x15, 0x15, 0x49, 0x81, 0x22}, 2, 0, 1},
      {"wild is the pizi tile", 0x49, 0x49, {0x81, 0x15, 0x49, 0x15, 0x22}, {0x49, 0x15, 0x15, 0x81, 0x22}, 1, 2, 0},
  };
  for (const Case& c : cases) {
    for (int side : {0, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << " side " << side);
      HandTable t(1.0f);
      t.client.table.WildTile = c.wild;
      t.client.table.PiziTile = c.pizi;
      SetRow(t, side, c.row);
      SortHandRow(t.client, side, static_cast<int>(c.row.size()));
      EXPECT_EQ(Row(t, side, static_cast<int>(c.row.size())), c.sorted);
      const SeatRecord& s = t.Seat(side);
      EXPECT_EQ(s.WildCount, c.wild_count);
      EXPECT_EQ(s.RedCount, c.red_count);
      EXPECT_EQ(s.PiziCount, c.pizi_count);
      // Every slot keeps its image, which shows the slot's new tile in the side's view.
      for (size_t i = 0; i < c.row.size(); ++i) {
        const int slot = 4 + static_cast<int>(i);
        EXPECT_EQ(s.Slots[slot].Image, 34 * side + slot);
        EXPECT_EQ(t.PictureOf(34 * side + slot), t.TilePicture(PictureIndex(side == 0 ? 4 : side, c.sorted[i])));
        EXPECT_TRUE(t.Img(34 * side + slot).Visible());
      }
    }
  }
}

TEST(HandSorting, LocalRepaintsOnlyChangesOnceTheWildTileIsKnown) {
  for (TileCode wild : {TileCode{-1}, TileCode{0x23}}) {
    SCOPED_TRACE(wild);
    HandTable t(1.0f);
    t.client.table.WildTile = wild;
    SetRow(t, 0, {0x85, 0x23, 0x11, 0x42, 0x81});
    SortHandRow(t.client, 0, 5);
    // A stray picture on a slot whose tile the second sort does not change.
    ShowTilePicture(t.client, 6, 7);
    SortHandRow(t.client, 0, 5);
    EXPECT_EQ(t.PictureOf(6), wild > 0 ? t.TilePicture(7) : t.TilePicture(PictureIndex(4, t.Seat(0).Slots[6].Tile)));
  }
}

TEST(HandSorting, ACountOneShortLeavesTheLastTileAlone) {
  HandTable t(1.0f);
  t.client.table.WildTile = 0x11;
  SetRow(t, 0, {0x85, 0x23, 0x81, 0x11});
  ShowTilePicture(t.client, 7, 7);
  SortHandRow(t.client, 0, 3);
  EXPECT_EQ(Row(t, 0, 4), (std::vector<TileCode>{0x81, 0x85, 0x23, 0x11}));
  EXPECT_EQ(t.Seat(0).WildCount, 0);
  EXPECT_EQ(t.PictureOf(7), t.TilePicture(7));
  // Nothing to sort: the counters are zero, nothing is repainted.
  t.Seat(0).WildCount = 3;
  SortHandRow(t.client, 0, 0);
  EXPECT_EQ(t.Seat(0).WildCount, 0);
  // A row past the last slot is refused.
  testing_support::WarningCapture warnings;
  t.Seat(1).FirstConcealed = 10;
  SetRow(t, 1, {0x85, 0x23});
  SortHandRow(t.client, 1, 9);
  SortHandRow(t.client, 7, 2);
  EXPECT_EQ(t.Seat(1).Slots[10].Tile, 0x85);
  EXPECT_EQ(warnings.warnings.size(), 2);
}

TEST(HandSorting, LookUpSearchesOnlyTheLocalRow) {
  HandTable t(1.0f);
  SeatRecord& me = t.Seat(0);
  me.FirstConcealed = 7;
  me.LastMeldSlot = 6;
  me.Slots[5] = {SlotPeng, 0x41, 60};
  SetRow(t, 0, {0x85, 0x23, 0x11});
  t.Seat(1).Slots[4] = {SlotConcealed, 0, 61};
  t.Seat(1).ConcealedCount = 1;
  EXPECT_EQ(HandSlotOfTile(t.client, 8), 8);
  EXPECT_TRUE(HandHasTile(t.client, 9));
  EXPECT_EQ(HandSlotOfTile(t.client, 60), -1);  // a meld slot
  EXPECT_FALSE(HandHasTile(t.client, 60));
  EXPECT_EQ(HandSlotOfTile(t.client, 61), -1);  // another seat
  EXPECT_EQ(HandSlotOfTile(t.client, 10), -1);  // past the row
  EXPECT_EQ(HandSlotOfTile(t.client, -1), -1);
  me.ConcealedCount = 40;  // a count past the slots reads no further than slot 17
  EXPECT_EQ(HandSlotOfTile(t.client, 200), -1);
}
