// The table's moves on a TableModel built here, without a window: what each changes and what it
// reports as moved, and the moves that do not fit the model changing nothing.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "table/chi_options.h"
#include "table/table_model.h"
#include "table/table_moves.h"

namespace {

// A dealt seat: meld slots up to `meld`, row from slot 4 of `count` tiles whose images are
// 10 + slot and whose codes are `codes` in order (the rest 0x81..).
SeatRecord Seat(int count, int16_t meld = 4, std::vector<TileCode> codes = {}) {
  // The row's start is fixed at slot 4 whatever `meld` is, so a test that wants it elsewhere sets
  // FirstConcealed afterwards. The images stay 10 + slot for all slots, which lets a test read
  // from an image where a tile came from.
  SeatRecord s;
  s.LastMeldSlot = meld;
  s.FirstConcealed = 4;
  s.ConcealedCount = static_cast<int16_t>(count);
  for (int i = 0; i < kSlots; ++i) s.Slots[i].Image = static_cast<int16_t>(10 + i);
  // There is no bounds check here: with 18 slots and a row from slot 4, `count` may be 14 at most.
  for (int i = 0; i < count; ++i) {
    HandSlot& slot = s.Slots[4 + i];
    slot.Kind = SlotConcealed;
    slot.Tile = i < static_cast<int>(codes.size()) ? codes[i] : static_cast<TileCode>(0x81 + i % 9);
  }
  return s;
}

// Compares the slots, the row, the meld position and the three kong counts. The river cursor and
// the red, wild and pizi tile counts are left out, so a change there would go unnoticed by the
// tests of refused moves.
bool SameSeat(const SeatRecord& a, const SeatRecord& b) {
  for (int i = 0; i < kSlots; ++i)
    if (a.Slots[i].Kind != b.Slots[i].Kind || a.Slots[i].Tile != b.Slots[i].Tile || a.Slots[i].Image != b.Slots[i].Image)
      return false;
  return a.FirstConcealed == b.FirstConcealed && a.ConcealedCount == b.ConcealedCount &&
         a.LastMeldSlot == b.LastMeldSlot && a.RedKongs == b.RedKongs && a.WildKongs == b.WildKongs &&
         a.PiziKongs == b.PiziKongs;
}

}  // namespace

// The result is the place the chosen pointer stood on, and that pointer then steps on. The front
// goes up by one modulo 136. The back goes from even to the odd place above it and from odd three
// down, so 91 leads to 88 and 1 leads to -2, which wraps to 134. A pointer outside 0..135 gives -1
// and stays put, and the other pointer's state does not matter.
TEST(TableMoves, TakeWallTileMovesOnlyThePointerItUses) {
  struct Row {
    const char* name;
    int16_t front, back;
    bool from_back;
    int16_t image, front_after, back_after;
  } rows[] = {
      {"the front", 20, 90, false, 20, 21, 90},
      {"the front wraps round the wall", 135, 90, false, 135, 0, 90},
      {"the back's upper tile, then the lower", 20, 90, true, 90, 20, 91},
      {"the back's lower tile steps a stack back", 20, 91, true, 91, 20, 88},
      {"the back wraps below 0", 20, 1, true, 1, 20, 134},
      {"a front off the wall", 136, 90, false, -1, 136, 90},
      {"a back off the wall", 20, -1, true, -1, 20, -1},
      {"a front draw with the back off the wall", 20, 200, false, 20, 21, 200},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.WallFront = r.front;
    t.WallBack = r.back;
    EXPECT_EQ(TakeWallTile(t, r.from_back), r.image);
    EXPECT_EQ(t.WallFront, r.front_after);
    EXPECT_EQ(t.WallBack, r.back_after);
  }
}

// WholeOrNone tests the room in the row and both wall pointers before it touches anything, so a
// front draw fails when just the back is off the wall. TileByTile looks at the pointer it uses and
// carries on past a full row: with 12 tiles in slots 4 to 15, a deal of four fills 16 and 17, and
// the last two leave the wall without getting a slot.
TEST(TableMoves, DealsAndDrawsByRule) {
  const std::array<int16_t, 4> codes = {0x181, 0x82, 0x4A, 0x23};  // 0x4A is no tile; high bytes are dropped
  struct Row {
    const char* name;
    int side, count, row;
    int16_t front, back, draw_from_front;
    DealRule rule;
    bool done;
    std::vector<int> placed;  // per tile taken, its slot (-1 none)
    std::vector<int16_t> images;
    int16_t front_after, back_after;
    int row_after;
  } rows[] = {
      {"a deal to the local seat", 0, 4, 0, 10, 90, -1, DealRule::WholeOrNone, true, {4, 5, 6, 7}, {10, 11, 12, 13}, 14, 90, 4},
      {"a front draw", 2, 1, 13, 10, 90, -1, DealRule::WholeOrNone, true, {17}, {10}, 11, 90, 14},
      {"a replacement draw", 1, 1, 13, 10, 90, 0, DealRule::WholeOrNone, true, {17}, {90}, 10, 91, 14},
      {"play refuses a deal past the slots", 3, 4, 12, 10, 90, -1, DealRule::WholeOrNone, false, {}, {}, 10, 90, 12},
      {"watch takes them and places what fits", 3, 4, 12, 10, 90, -1, DealRule::TileByTile, true, {16, 17, -1, -1},
       {10, 11, 12, 13}, 14, 90, 14},
      {"play refuses a front draw with the back off the wall", 1, 1, 13, 10, 136, -1, DealRule::WholeOrNone, false, {},
       {}, 10, 136, 13},
      {"watch draws from the front with the back off the wall", 1, 1, 13, 10, 136, -1, DealRule::TileByTile, true,
       {17}, {10}, 11, 136, 14},
      {"watch takes nothing from a pointer off the wall", 1, 1, 13, 10, 136, 0, DealRule::TileByTile, true, {}, {}, 10,
       136, 13},
      {"a count of two", 1, 2, 0, 10, 90, -1, DealRule::TileByTile, false, {}, {}, 10, 90, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.SeatTable[r.side] = Seat(r.row);
    t.WallFront = r.front;
    t.WallBack = r.back;
    t.DrawFromFront = r.draw_from_front;
    // Taken before the move, as the reference for a refusal and for the codes that another seat's
    // slots must keep.
    const SeatRecord before = t.SeatTable[r.side];
    const DealMove move = DealTiles(t, r.side, r.count, codes, r.rule);
    EXPECT_EQ(move.done, r.done);
    std::vector<int> placed;
    std::vector<int16_t> images;
    for (int n = 0; n < move.count; ++n) {
      placed.push_back(move.tiles[n].slot);
      images.push_back(move.tiles[n].image);
    }
    EXPECT_EQ(placed, r.placed);
    EXPECT_EQ(images, r.images);
    // The back is used for a single tile while DrawFromFront is 0; a deal of four comes from the
    // front.
    EXPECT_EQ(move.fromBack, r.draw_from_front == 0 && r.count == 1);
    // The move reports the row's length from before it, so a caller can tell the new tiles from
    // the old ones.
    EXPECT_EQ(move.previous, r.row);
    EXPECT_EQ(t.WallFront, r.front_after);
    EXPECT_EQ(t.WallBack, r.back_after);
    const SeatRecord& s = t.SeatTable[r.side];
    EXPECT_EQ(s.ConcealedCount, r.row_after);
    if (r.count == 2) continue;  // refused before the wall pointers are read
    // A 0 here asks for one replacement tile from the back. The draw puts the flag back to -1 so
    // that the next one comes from the front again, even when the back pointer was off the wall
    // and gave no tile.
    EXPECT_EQ(t.DrawFromFront, -1);
    if (!r.done) {
      EXPECT_TRUE(SameSeat(s, before)) << "a refused move changes nothing";
    }
    for (size_t n = 0; n < r.placed.size(); ++n) {
      if (r.placed[n] < 0) continue;
      EXPECT_EQ(s.Slots[r.placed[n]].Kind, SlotConcealed);
      EXPECT_EQ(s.Slots[r.placed[n]].Image, r.images[n]);
      // Another seat's draw changes the kind and the image of the slot but not its code. The local
      // seat's codes have a test of their own.
      if (r.side != 0) {
        EXPECT_EQ(s.Slots[r.placed[n]].Tile, before.Slots[r.placed[n]].Tile) << "codes unknown";
      }
    }
  }
}

// The high byte is dropped first, so 0x181 is stored as 0x81. The two rules then part over a code
// that is no tile: WholeOrNone stores 0x4A, TileByTile skips it.
TEST(TableMoves, TheLocalSeatsCodesOfADeal) {
  const std::array<int16_t, 4> codes = {0x181, 0x82, 0x4A, 0x23};
  struct Row {
    DealRule rule;
    int count;
    std::vector<TileCode> tiles;
  } rows[] = {
      {DealRule::WholeOrNone, 4, {0x81, 0x82, 0x4A, 0x23}},  // kept as they came; the picture warns
      {DealRule::TileByTile, 4, {0x81, 0x82, 0x85, 0x23}},   // 0x4A not recorded: slot 6 keeps its code
      {DealRule::WholeOrNone, 1, {0x23}},                    // a draw reads the fourth parameter
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tiles.size());
    TableModel t;
    t.SeatTable[0] = Seat(0);
    // Slots 4 to 7 start as 0x83 to 0x86, codes that the deal does not bring, so a slot that was
    // skipped can be told from one that was written. Slot 6 therefore shows 0x85 in the second
    // row.
    for (int i = 0; i < 4; ++i) t.SeatTable[0].Slots[4 + i].Tile = static_cast<TileCode>(0x83 + i);
    DealTiles(t, 0, r.count, codes, r.rule);
    for (size_t n = 0; n < r.tiles.size(); ++n) EXPECT_EQ(t.SeatTable[0].Slots[4 + n].Tile, r.tiles[n]) << n;
  }
}

// The discard is the row's last tile, at first + count - 1: a row of 13 from slot 4 ends at slot
// 16. An empty row, an end past slot 17 or an image that is no wall place refuses the move and
// leaves the count alone. On a refusal `forget` decides whether LastTileImage keeps its old 70 or
// becomes -1.
TEST(TableMoves, DiscardFromTheRowEnd) {
  struct Row {
    const char* name;
    int first, count;
    int16_t end_image;
    bool forget;
    bool done;
    int16_t last_after;
    int count_after;
  } rows[] = {
      {"the row's last tile", 4, 13, 26, false, true, 26, 12},
      {"an empty row", 4, 0, 26, false, false, 70, 0},
      {"an empty row, the watch forgets the last tile", 4, 0, 26, true, false, -1, 0},
      {"a row past the slots", 10, 9, 26, false, false, 70, 9},
      {"a slot without a wall image", 4, 13, 500, true, false, -1, 13},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.LastTileImage = 70;
    SeatRecord& s = t.SeatTable[2];
    s = Seat(0);
    s.FirstConcealed = static_cast<int16_t>(r.first);
    s.ConcealedCount = static_cast<int16_t>(r.count);
    // The guard keeps the setup inside the slot array for the rows that are empty or run past it
    // on purpose.
    if (r.first + r.count - 1 < kSlots && r.count > 0) s.Slots[r.first + r.count - 1].Image = r.end_image;
    const DiscardMove move = DiscardFromRow(t, 2, 0x43, r.forget);
    EXPECT_EQ(move.done, r.done);
    // Tile and side are recorded before the row is examined, so later claims can refer to them
    // even when no tile could be taken from the row.
    EXPECT_EQ(t.LastDiscardTile, 0x43) << "the tile in play is noted either way";
    EXPECT_EQ(t.LastDiscardSide, 2);
    EXPECT_EQ(t.LastTileImage, r.last_after);
    EXPECT_EQ(s.ConcealedCount, r.count_after);
    if (r.done) {
      EXPECT_EQ(move.image, r.end_image);
      EXPECT_EQ(move.slot, r.first + r.count - 1);
    }
  }
}

// LastMeldSlot names the last slot of the next meld, so 4 means slots 2 to 4. Two row tiles and
// the claimed one fill them. The row's start moves up by three although it gave just two tiles, so
// the third tile, from slot 6, is carried to the row's end at 4 + 13 = 17. The row is then 7 to
// 17, 13 - 3 + 1 = 11 tiles.
TEST(TableMoves, AnotherSeatsChiAndPeng) {
  for (const int16_t action : {ActionChi, ActionPeng}) {
    SCOPED_TRACE(action);
    TableModel t;
    t.LastTileImage = 99;
    SeatRecord& s = t.SeatTable[1];
    s = Seat(13);
    const SeatRecord before = s;
    const MeldMove move = MeldChiPeng(t, 1, action, {0x23, 0x23, 0x23});
    ASSERT_TRUE(move.done);
    EXPECT_EQ(move.meld, 4);
    EXPECT_EQ(s.Slots[2].Image, before.Slots[4].Image);
    EXPECT_EQ(s.Slots[3].Image, before.Slots[5].Image);
    EXPECT_EQ(s.Slots[4].Image, 99) << "the claimed tile";
    EXPECT_EQ(s.Slots[17].Image, before.Slots[6].Image) << "the row's third tile at the row end";
    EXPECT_EQ(move.rowEnd, 17);
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.ConcealedCount, 11);
    EXPECT_EQ(s.LastMeldSlot, 7);
    for (int k = 2; k <= 4; ++k) {
      // A peng writes its kind and the given codes into the meld. A chi leaves kind and code as
      // they came along with the row's slots.
      EXPECT_EQ(s.Slots[k].Kind, action == ActionPeng ? int16_t{SlotPeng} : before.Slots[k + 2].Kind) << k;
      if (action == ActionPeng) {
        EXPECT_EQ(s.Slots[k].Tile, 0x23) << k;
      }
    }
  }
  struct Row {
    const char* name;
    int side, meld, count;
  } refused[] = {
      {"no meld slot after the last", 1, 16, 4},
      {"the row fills the slots", 2, 4, 14},
      {"fewer than three row tiles", 3, 4, 2},
      {"the local seat lays out its own", 0, 4, 13},
  };
  // The refusals come before the first write. A row of 14 from slot 4 would put its third tile at
  // slot 18, one past the last, and the local seat's claims go through the CloseUpOwn functions
  // instead.
  for (const Row& r : refused) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.SeatTable[r.side] = Seat(r.count, static_cast<int16_t>(r.meld));
    const SeatRecord before = t.SeatTable[r.side];
    EXPECT_FALSE(MeldChiPeng(t, r.side, ActionPeng, {0x23, 0x23, 0x23}).done);
    EXPECT_TRUE(SameSeat(t.SeatTable[r.side], before));
  }
}

// The row's first three tiles are laid into slots 4, 3, 2, in reverse order. The fourth has no
// slot of its own: it is handed on as `fourth` and as LastTileImage. An exposed kong takes three
// tiles from the row, 13 - 3 = 10, a concealed one four, 13 - 4 = 9.
TEST(TableMoves, AnotherSeatsKongs) {
  for (const bool concealed : {false, true}) {
    SCOPED_TRACE(concealed);
    TableModel t;
    t.LastTileImage = 99;
    SeatRecord& s = t.SeatTable[3];
    s = Seat(13);
    const SeatRecord before = s;
    const MeldMove move = MeldKong(t, 3, concealed);
    ASSERT_TRUE(move.done);
    EXPECT_EQ(s.Slots[4].Image, before.Slots[4].Image);
    EXPECT_EQ(s.Slots[3].Image, before.Slots[5].Image);
    EXPECT_EQ(s.Slots[2].Image, before.Slots[6].Image);
    // The fourth tile: the discard, or the concealed kong's own from the row's end.
    EXPECT_EQ(move.fourth, concealed ? before.Slots[16].Image : 99);
    EXPECT_EQ(t.LastTileImage, move.fourth);
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.ConcealedCount, concealed ? 9 : 10);
    EXPECT_EQ(s.LastMeldSlot, 7);
    // A kong leaves the seat one tile short, so the next draw is set to come from the back of the
    // wall.
    EXPECT_EQ(t.DrawFromFront, 0);
    EXPECT_EQ(t.SkipRiverPlacement, -1);
  }
  // Three row tiles are enough for the exposed kong, whose fourth is the discard. The refused
  // concealed kong must not have asked for a replacement, hence the look at DrawFromFront before
  // the second call.
  TableModel t;
  t.SeatTable[3] = Seat(3);
  EXPECT_FALSE(MeldKong(t, 3, true).done) << "a concealed kong needs four row tiles";
  EXPECT_EQ(t.DrawFromFront, -1);
  EXPECT_TRUE(MeldKong(t, 3, false).done);
}

// The stack comes from the tile's kind, with the pizi tile tested ahead of the wild one, and the
// row in it is the base plus the kongs already there: red from 0, wild from 4, pizi from 8. A wild
// tile with two kongs before it lands in row 4 + 2 = 6. The fifth red kong would run into the wild
// rows and is refused.
TEST(TableMoves, SingleTileKongs) {
  struct Row {
    const char* name;
    int side;
    TileCode tile, pizi, wild;
    int16_t kongs_before;  // of the tile's kind
    bool done;
    KongStack stack;
    int stack_row;  // -1: no stack row recorded
    bool in_slot_0;
    int peng_slot;
  } rows[] = {
      {"a red dragon of the left seat", 1, RedDragonTile, 0x16, 0x83, 0, true, KongStack::Red, 0, true, -1},
      {"a second red dragon", 1, RedDragonTile, 0x16, 0x83, 1, true, KongStack::Red, 1, false, -1},
      {"a fifth red dragon has no stack row", 1, RedDragonTile, 0x16, 0x83, 4, false, KongStack::Red, -1, false, -1},
      {"a pizi tile", 3, 0x16, 0x16, 0x83, 0, true, KongStack::Pizi, 8, true, -1},
      {"a wild tile", 3, 0x83, 0x16, 0x83, 2, true, KongStack::Wild, 6, false, -1},
      {"a wild tile that is the pizi tile", 3, 0x83, 0x83, 0x83, 0, true, KongStack::Pizi, 8, true, -1},
      {"the top seat's stacks are not recorded", 2, 0x83, 0x16, 0x83, 0, true, KongStack::Wild, -1, false, -1},
      {"no pizi tile named yet", 3, 0, 0, 0x83, 0, true, KongStack::None, -1, false, -1},
      {"the fourth tile of a peng", 1, 0x27, 0x16, 0x83, 0, true, KongStack::None, -1, false, 5},
      {"a tile without its peng", 1, 0x28, 0x16, 0x83, 0, true, KongStack::None, -1, false, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.PiziTile = r.pizi;
    t.WildTile = r.wild;
    SeatRecord& s = t.SeatTable[r.side];
    // Two pengs, 0x26 at slots 2..4 and 0x27 at 5..7; the next meld at 8..10, the row from 10.
    s = Seat(7, 10);
    // The helper laid seven tiles from slot 4; moving the start to 10 makes the row 10 to 16, with
    // image 26 at its end, clear of the two pengs.
    s.FirstConcealed = 10;
    for (int k = 2; k <= 7; ++k) s.Slots[k] = {SlotPeng, static_cast<TileCode>(k < 5 ? 0x26 : 0x27), int16_t(40 + k)};
    const KongStack kind = StackOf(t, r.tile);
    // KongCount hands back a reference to the seat's own counter. KongStack::None has no counter,
    // so it is kept away from the call.
    if (kind != KongStack::None) KongCount(s, kind) = r.kongs_before;
    const SeatRecord before = s;
    const SingleKongMove move = SingleKong(t, r.side, r.tile);
    EXPECT_EQ(move.done, r.done);
    EXPECT_EQ(move.stack, r.stack);
    if (!r.done) {
      EXPECT_TRUE(SameSeat(s, before));
      EXPECT_EQ(t.DrawFromFront, -1);
      continue;
    }
    const int16_t row_end = before.Slots[16].Image;
    EXPECT_EQ(move.image, row_end) << "the row's last tile is set aside";
    // With LastMeldSlot at 10 the next meld begins at slot 8, and that is where the tile set aside
    // goes.
    EXPECT_EQ(s.Slots[8].Image, row_end);
    EXPECT_EQ(s.ConcealedCount, 6);
    EXPECT_EQ(t.LastTileImage, row_end);
    EXPECT_EQ(t.LastDiscardTile, r.tile);
    EXPECT_EQ(t.DrawFromFront, 0);
    EXPECT_EQ(t.SkipRiverPlacement, -1);
    EXPECT_EQ(move.pengSlot, r.peng_slot);
    if (r.stack != KongStack::None) {
      // The height is the number of kongs before this one, so the first lies at height 0, while
      // the counter is already one higher.
      EXPECT_EQ(move.height, r.kongs_before);
      EXPECT_EQ(KongCount(s, r.stack), r.kongs_before + 1);
    }
    for (int row = 0; row < kStackRows; ++row)
      EXPECT_EQ(t.SpecialKongStacks[row][r.side], row == r.stack_row ? row_end : 0) << row;
    // Slot 0 takes the image of a stack's first kong. The later ones leave it, and so does the top
    // seat, whose kongs are counted but not recorded in the stacks.
    EXPECT_EQ(s.Slots[0].Image, r.in_slot_0 ? row_end : before.Slots[0].Image);
  }
}

// For the local seat SingleKong counts the kong and records it in the stack, but the row and the
// tile in play stay as they are. CloseUpOwnSingleKong moves the row's tiles and sets
// LastTileImage.
TEST(TableMoves, TheLocalSeatsSingleKongLeavesItsRowToItsOwnRoutine) {
  TableModel t;
  t.WildTile = 0x83;
  t.LastTileImage = 70;
  SeatRecord& s = t.SeatTable[0];
  s = Seat(8, 3);
  // LastMeldSlot 3 puts the start of the meld at slot 1, so the image is read from there and not
  // from the row's end as for the other seats.
  s.Slots[1].Image = 33;  // the claim put the tile into the meld slot
  const SingleKongMove move = SingleKong(t, 0, 0x83);
  ASSERT_TRUE(move.done);
  EXPECT_EQ(move.image, 33);
  EXPECT_EQ(s.ConcealedCount, 8);
  EXPECT_EQ(t.LastTileImage, 70);
  EXPECT_EQ(t.SpecialKongStacks[kWildRows][0], 33);
  // Without a tile in the row no kong is set aside.
  s.ConcealedCount = 0;
  EXPECT_FALSE(SingleKong(t, 0, 0x83).done);
}

// The search skips the wild tiles and then as many slots as the red and pizi counts say, because
// these stand ahead of the suits whatever their codes are. Among the rest it looks for two ranks
// below the tile, one on either side, or two above. For 0x25 over 0x23, 0x24, 0x26, 0x27 in slots
// 5 to 8 that gives the pairs 5-6, 6-7 and 7-8.
TEST(ChiOptionsSearch, OptionsTheSortedRowGives) {
  struct Row {
    const char* name;
    std::vector<TileCode> row;  // sorted as the table shows it
    int16_t red, pizi;          // the row's red and pizi counts
    TileCode tile;
    // True as soon as the row holds two tiles of the suit, even if none of them can form a chi
    // with the tile. It therefore does not promise an entry.
    bool run;
    int wild;
    std::vector<int16_t> placed;
  } rows[] = {
      {"below, around and above", {0x41, 0x23, 0x24, 0x26, 0x27}, 0, 0, 0x25, true, 0, {5, 6, 6, 7, 7, 8}},
      {"a pair gives its last tile", {0x41, 0x21, 0x22, 0x22}, 0, 0, 0x23, true, 0, {5, 7}},
      {"a pair below gives its last tile too", {0x41, 0x22, 0x22, 0x23}, 0, 0, 0x24, true, 0, {6, 7}},
      {"the wild tiles at the front take no part", {0x83, 0x83, 0x22, 0x24}, 0, 0, 0x23, true, 2, {6, 7}},
      {"nor do the red and pizi tiles", {0x15, 0x28, 0x22, 0x24}, 1, 1, 0x23, true, 0, {6, 7}},
      {"one tile of the suit is no run", {0x41, 0x42, 0x22}, 0, 0, 0x23, false, 0, {}},
      {"a run of the suit without a neighbour", {0x41, 0x21, 0x29}, 0, 0, 0x25, true, 0, {}},
      {"a rank outside 1..9", {0x21, 0x22, 0x23}, 0, 0, 0x2A, true, 0, {}},
      {"a 1 only above", {0x22, 0x23, 0x24}, 0, 0, 0x21, true, 0, {4, 5}},
      {"a 9 only below", {0x27, 0x28}, 0, 0, 0x29, true, 0, {4, 5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SeatRecord s = Seat(static_cast<int>(r.row.size()), 4, r.row);
    s.RedCount = r.red;
    s.PiziCount = r.pizi;
    const ChiOptions o = FindChiOptions(s, 0x83, r.tile);
    EXPECT_EQ(o.suitRun, r.run);
    EXPECT_EQ(o.wildCount, r.wild);
    // `entries` counts slots, two per option, and the rest of the fixed array is not looked at.
    EXPECT_EQ(std::vector<int16_t>(o.rowSlots.begin(), o.rowSlots.begin() + o.entries), r.placed);
  }
  SeatRecord past = Seat(4, 4, {0x21, 0x22, 0x24, 0x25});
  // Four tiles from slot 16 would end at 19, beyond the last slot, so the search must give up
  // before it reads the row.
  past.FirstConcealed = 16;
  EXPECT_EQ(FindChiOptions(past, 0x83, 0x23).entries, 0) << "a row past the slots is not read";
}

// The tile goes where the cursor stands and the cursor moves afterwards, so LastRiverX and
// LastRiverY keep the place of this tile and not of the next. The right river, side 3, also stores
// the image at index RightRiverCount and then raises the count. A count below 0 starts at 0, and a
// full array leaves the count as it is, though the tile is still placed.
TEST(TableMoves, ARiverTileTakesTheCursorAndMovesItOn) {
  struct Row {
    const char* name;
    int side;
    int16_t right_count;
    bool recorded;
    int16_t count_after;
  } rows[] = {
      {"the left river", 1, 5, false, 5},
      {"the right river records its image", 3, 5, true, 6},
      {"a count below 0 starts again at 0", 3, -2, true, 1},
      {"a full right river records no more", 3, kRightRiverImages, false, kRightRiverImages},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    SeatRecord& s = t.SeatTable[r.side];
    s.RiverX = 300, s.RiverY = 200, s.RiverRowX = 300, s.RiverRowY = 200;
    t.RightRiverCount = r.right_count;
    const RiverCursor at{300, 200, 300, 200};
    const RiverMove move = PutInRiver(t, r.side, 77, 30, 40, 1.0, 1.0);
    EXPECT_EQ(move.at, at);
    EXPECT_EQ(move.rightRecorded, r.recorded);
    EXPECT_EQ(t.LastRiverX, 300);
    EXPECT_EQ(t.LastRiverY, 200);
    // The expected place is computed by the same function from the same start and sizes, so this
    // test checks that the cursor is stored and leaves the geometry itself open.
    const RiverCursor next = NextRiverPlace(r.side, at, 30, 40, 1.0, 1.0);
    EXPECT_NE(next, at);
    EXPECT_EQ(s.RiverX, next.x);
    EXPECT_EQ(s.RiverY, next.y);
    EXPECT_EQ(t.RightRiverCount, r.count_after);
    if (r.recorded) {
      EXPECT_EQ(t.RightRiverImages[r.count_after - 1], 77);
    }
  }
}

// The watch view differs from SingleKong in several ways. The top seat's kongs are recorded too,
// the watched seat's own row shrinks like the others, and the pizi tile gets no stack. A fifth red
// or wild tile is not refused: it leaves the stacks and joins a peng if there is one.
TEST(TableMoves, TheWatchViewsSingleTileKongs) {
  struct Row {
    const char* name;
    int side;
    TileCode tile;
    int16_t kongs_before;  // red for the red dragon, wild otherwise
    KongStack stack;
    int stack_row;
    bool in_slot_0;
    int peng_slot;
  } rows[] = {
      {"a first red dragon", 2, RedDragonTile, 0, KongStack::Red, 0, true, -1},
      {"a third red dragon", 0, RedDragonTile, 2, KongStack::Red, 2, false, -1},
      {"a fifth red dragon goes onto its peng", 1, RedDragonTile, 4, KongStack::None, -1, false, 5},
      {"a wild tile, also of the top seat", 2, 0x83, 1, KongStack::Wild, 5, false, -1},
      {"a fifth wild tile has no stack row", 1, 0x83, 4, KongStack::None, -1, false, -1},
      {"the pizi tile has no stack", 3, 0x16, 0, KongStack::None, -1, false, -1},
      {"the fourth tile of a peng", 3, 0x26, 0, KongStack::None, -1, false, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.WildTile = 0x83;
    t.PiziTile = 0x16;
    SeatRecord& s = t.SeatTable[r.side];
    // Pengs of 0x26 at slots 2..4 and of the red dragon at 5..7; the row from 10.
    s = Seat(7, 10);
    s.FirstConcealed = 10;
    for (int k = 2; k <= 7; ++k) s.Slots[k] = {SlotPeng, k < 5 ? TileCode{0x26} : RedDragonTile, int16_t(40 + k)};
    (r.tile == RedDragonTile ? s.RedKongs : s.WildKongs) = r.kongs_before;
    const SeatRecord before = s;
    const SingleKongMove move = WatchedSingleKong(t, r.side, r.tile);
    ASSERT_TRUE(move.done);
    EXPECT_EQ(move.stack, r.stack);
    EXPECT_EQ(move.image, before.Slots[16].Image);
    EXPECT_EQ(s.Slots[8].Image, before.Slots[16].Image);
    EXPECT_EQ(s.ConcealedCount, 6) << "every seat's row, the watched seat's too";
    EXPECT_EQ(t.DrawFromFront, 0);
    EXPECT_EQ(t.SkipRiverPlacement, 0) << "the watch view places no river tile at the draw";
    // The first and third red dragons report no peng although one lies at slots 5 to 7: the stack
    // goes first, and the peng is looked for once four kongs are counted.
    EXPECT_EQ(move.pengSlot, r.peng_slot);
    for (int row = 0; row < kStackRows; ++row)
      EXPECT_EQ(t.SpecialKongStacks[row][r.side], row == r.stack_row ? move.image : 0) << row;
    if (r.stack != KongStack::None) {
      EXPECT_EQ(move.height, r.kongs_before);
      EXPECT_EQ(KongCount(s, r.stack), r.kongs_before + 1);
    }
    EXPECT_EQ(s.Slots[0].Image, r.in_slot_0 ? move.image : before.Slots[0].Image);
  }
  TableModel t;
  // No row tile means no kong, and DrawFromFront must stay at -1, or the next draw would come from
  // the wrong end of the wall.
  t.SeatTable[1] = Seat(0);
  EXPECT_FALSE(WatchedSingleKong(t, 1, RedDragonTile).done) << "an empty row sets nothing aside";
  EXPECT_EQ(t.DrawFromFront, -1);
}

// The watch view asks for the needs first, which name the images the move will use, and makes the
// move afterwards. A row of two is enough for a peng here, unlike in MeldChiPeng: the row's end is
// then 4 + 2 = 6, so slot 6 is carried onto itself and 2 - 3 + 1 = 0 tiles remain.
TEST(TableMoves, TheWatchViewsMelds) {
  // Meld slots 2..4 and the row from slot 4 (images 10 + slot), the claimed tile 99.
  struct Row {
    const char* name;
    int side;
    int16_t action;
    int count;                    // row tiles before
    std::vector<int16_t> needs;   // the images the display checks first, in order
    std::array<int16_t, 3> meld;  // slots 2..4's images after
    int16_t last;                 // LastTileImage after: a kong's fourth
    int row_end;                  // chi and peng: the slot the row's third tile went to
    int concealed;                // row tiles after, from slot 7
  } rows[] = {
      {"a chi of the watched seat", 0, ActionChi, 13, {14, 15, 99}, {14, 15, 99}, 99, 17, 11},
      {"a peng of a two-tile row", 2, ActionPeng, 2, {14, 15, 99}, {14, 15, 99}, 99, 6, 0},
      {"an exposed kong", 1, ActionExposedKong, 13, {14, 15, 16, 99}, {16, 15, 14}, 99, -1, 10},
      {"a concealed kong, its fourth the row's last", 3, ActionConcealedKong, 14, {14, 15, 16, 27}, {16, 15, 14}, 27,
       -1, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.LastTileImage = 99;
    SeatRecord& s = t.SeatTable[r.side];
    s = Seat(r.count);
    const SeatRecord before = s;
    const bool kong = r.action == ActionExposedKong || r.action == ActionConcealedKong;
    const bool concealed = r.action == ActionConcealedKong;
    // The needs have to be read before the move, since the move shifts the row and would leave
    // other images in the slots they name.
    const WatchedMeldNeeds needs = kong ? WatchedKongNeeds(t, r.side, concealed) : WatchedChiPengNeeds(t, r.side);
    ASSERT_TRUE(WatchedMeldFits(needs));
    EXPECT_EQ(std::vector<int16_t>(needs.images.begin(), needs.images.begin() + needs.count), r.needs);

    const MeldMove move =
        kong ? WatchedKong(t, r.side, concealed) : WatchedChiPeng(t, r.side, r.action, {0x23, 0x24, 0x25});
    ASSERT_TRUE(move.done);
    EXPECT_EQ(move.meld, 4);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.Slots[2 + k].Image, r.meld[k]) << 2 + k;
    EXPECT_EQ(t.LastTileImage, r.last);
    if (kong) {
      EXPECT_EQ(move.fourth, r.last);
    } else {
      EXPECT_EQ(move.rowEnd, r.row_end);
      EXPECT_EQ(s.Slots[r.row_end].Image, before.Slots[6].Image) << "the row's third tile";
    }
    // A peng's slots take the command's codes; the other melds keep the row's.
    for (int k = 0; k < 2; ++k) {
      const HandSlot& slot = s.Slots[2 + k];
      // A kong lays the row's tiles in reverse, so slot 2 comes from 6 and slot 3 from 5. A chi or
      // peng keeps their order, 2 from 4 and 3 from 5.
      const HandSlot& from = before.Slots[kong ? 6 - k : 4 + k];
      EXPECT_EQ(slot.Kind, r.action == ActionPeng ? int16_t{SlotPeng} : from.Kind) << 2 + k;
      // The three codes passed in differ from one another, which shows that a peng's slot k takes
      // code k and not one code for the whole meld.
      EXPECT_EQ(slot.Tile, r.action == ActionPeng ? TileCode(0x23 + k) : from.Tile) << 2 + k;
    }
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.ConcealedCount, r.concealed);
    EXPECT_EQ(s.LastMeldSlot, 7);
    EXPECT_EQ(t.DrawFromFront, kong ? 0 : -1) << "a kong's replacement comes from the back";
    EXPECT_EQ(t.SkipRiverPlacement, 0) << "the watch view leaves the river placement";
  }

  // The needs name a slot when the move would leave the 18: a meld ending at 1 starts at -1, and a
  // row of 14 from slot 4 ends at 18. Too short a row, an image of -1 or a side without a seat
  // fits just as little but names no slot. The move itself must refuse in the same cases, also
  // when called without asking first.
  struct Refused {
    const char* name;
    int side;
    int16_t action;
    int16_t meld;
    int first, count;
    int16_t off_wall;            // a slot whose image is -1; -2 the claimed tile's, -1 none
    std::optional<int> outside;  // the slot the needs name outside the 18
  } refused[] = {
      {"a meld slot past 17", 1, ActionPeng, 18, 4, 4, -1, 18},
      {"a meld slot below 0", 2, ActionExposedKong, 1, 4, 4, -1, -1},
      {"the chi's row end past the slots", 0, ActionChi, 4, 4, 14, -1, 18},
      {"a row below slot 0", 3, ActionConcealedKong, 4, -1, 5, -1, -1},
      {"a one-tile row", 1, ActionChi, 4, 4, 1, -1, {}},
      {"a concealed kong of three", 2, ActionConcealedKong, 4, 4, 3, -1, {}},
      {"a row tile without an image", 3, ActionExposedKong, 4, 4, 6, 6, {}},
      {"no claimed tile", 1, ActionPeng, 4, 4, 6, -2, {}},
      {"no such seat", 4, ActionPeng, 4, 4, 6, -1, {}},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    TableModel t;
    t.LastTileImage = r.off_wall == -2 ? int16_t{-1} : int16_t{99};
    // Side 4 has no seat. The remainder keeps the setup and the comparison inside the array, while
    // the functions under test still get the 4.
    SeatRecord& s = t.SeatTable[r.side % kSeats];
    s = Seat(r.count, r.meld);
    s.FirstConcealed = static_cast<int16_t>(r.first);
    if (r.off_wall >= 0) s.Slots[r.off_wall].Image = -1;
    const TableModel before = t;
    const bool kong = r.action != ActionPeng && r.action != ActionChi;
    const bool concealed = r.action == ActionConcealedKong;
    const WatchedMeldNeeds needs = kong ? WatchedKongNeeds(t, r.side, concealed) : WatchedChiPengNeeds(t, r.side);
    EXPECT_FALSE(WatchedMeldFits(needs));
    EXPECT_EQ(needs.outside, r.outside);
    const MeldMove move =
        kong ? WatchedKong(t, r.side, concealed) : WatchedChiPeng(t, r.side, r.action, {0x23, 0x23, 0x23});
    EXPECT_FALSE(move.done);
    EXPECT_TRUE(SameSeat(t.SeatTable[r.side % kSeats], before.SeatTable[r.side % kSeats]));
    EXPECT_EQ(t.LastTileImage, before.LastTileImage);
    EXPECT_EQ(t.DrawFromFront, before.DrawFromFront);
  }
}

// A single-tile kong in the watch view takes the row's last tile; the display checks that tile's
// image before the stack or peng rule of WatchedSingleKong runs.
TEST(TableMoves, TheWatchViewsSingleKongNeedsTheRowsLastTile) {
  struct Row {
    const char* name;
    int side;
    int16_t meld;
    int first, count;
    bool off_wall;               // the row's last tile has no image
    bool fits;
    // Set for a meld slot or a row end outside 0..17. A row of 4 from slot 15 ends at 15 + 4 - 1 =
    // 18, and one tile from -3 ends at -3. An empty row has no last slot to name, so it stays
    // unset there.
    std::optional<int> outside;  // the slot the needs name outside the 18
    std::vector<int16_t> images;
  } rows[] = {
      {"the row's last tile", 1, 4, 4, 6, false, true, {}, {19}},
      {"the watched seat's one-tile row", 0, 7, 4, 1, false, true, {}, {14}},
      {"an empty row", 2, 4, 4, 0, false, false, {}, {}},
      {"a meld slot past 17", 3, 18, 4, 6, false, false, 18, {}},
      {"the row's last below slot 0", 1, 4, -3, 1, false, false, -3, {}},
      {"the row's last past slot 17", 2, 4, 15, 4, false, false, 18, {}},
      {"the last tile without an image", 3, 4, 4, 6, true, false, {}, {-1}},
      {"no such seat", 4, 4, 4, 6, false, false, {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    SeatRecord& s = t.SeatTable[r.side % kSeats];
    s = Seat(r.count, r.meld);
    s.FirstConcealed = static_cast<int16_t>(r.first);
    if (r.off_wall) s.Slots[r.first + r.count - 1].Image = -1;
    const WatchedMeldNeeds needs = WatchedSingleKongNeeds(t, r.side);
    EXPECT_EQ(WatchedMeldFits(needs), r.fits);
    EXPECT_EQ(needs.outside, r.outside);
    // An image of -1 is still listed although it does not fit, so the caller sees which need
    // failed; the other refusals list nothing.
    EXPECT_EQ(std::vector<int16_t>(needs.images.begin(), needs.images.begin() + needs.count), r.images);
  }
}

// The local seat picks the claim's slots itself, so the gaps can lie inside the row. A meld moves
// the row's start from 4 to 7 and the tiles that stay close up behind it. With 5 and 7 taken by a
// chi, image 14 goes from slot 4 to 7, 16 from 6 to 8 and 18 from 8 to 9: moves of 3, 2 and 1.
TEST(TableMoves, TheLocalRowClosesUpAfterItsOwnClaims) {
  enum class Claim { Chi, Peng, ExposedKong, ConcealedKong, SingleKong };
  struct Row {
    const char* name;
    Claim claim;
    int a, b;   // the claim's slots: chi slotA and slotB, the pair, or the kong's first slot
    int count;  // the row 4.. before, images 10 + slot
    int first_after, count_after;
    std::vector<int16_t> row_after;             // the row's images after the claim's counting
    std::map<int16_t, int> moved;               // each shifted image's move in hand tiles
    // The concealed kong reports the slots its remaining tiles now stand in, 7 and 8, in place of
    // shifts.
    std::vector<int> placed;
  } rows[] = {
      {"a chi of slots 5 and 7", Claim::Chi, 5, 7, 5, 7, 3, {14, 16, 18}, {{14, 3}, {16, 2}, {18, 1}}, {}},
      {"a chi of the first two", Claim::Chi, 4, 5, 5, 7, 3, {16, 17, 18}, {{16, 1}, {17, 1}, {18, 1}}, {}},
      {"a peng of the pair at 5", Claim::Peng, 5, 0, 5, 7, 3, {14, 17, 18}, {{14, 3}, {17, 1}, {18, 1}}, {}},
      {"an exposed kong from 5", Claim::ExposedKong, 5, 0, 5, 7, 2, {14, 18}, {{14, 3}}, {}},
      {"a concealed kong from 5", Claim::ConcealedKong, 5, 0, 6, 7, 2, {14, 19}, {}, {7, 8}},
      {"a single-tile kong of slot 6", Claim::SingleKong, 6, 0, 5, 4, 4, {14, 15, 17, 18}, {{17, -1}, {18, -1}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TableModel t;
    SeatRecord& s = t.SeatTable[0];
    s = Seat(r.count, 3);
    s.Slots[1].Image = 33;  // the claim's first meld slot
    CloseUp up;
    int taken = 0;
    switch (r.claim) {
      case Claim::Chi: up = CloseUpOwnChi(s, r.a, r.b), taken = 2; break;
      case Claim::Peng: up = CloseUpOwnPeng(s, r.a), taken = 2; break;
      case Claim::ExposedKong: up = CloseUpOwnExposedKong(s, r.a), taken = 3; break;
      case Claim::ConcealedKong: up = CloseUpOwnConcealedKong(t, r.a), taken = 4; break;
      case Claim::SingleKong: up = CloseUpOwnSingleKong(t, r.a); break;
    }
    // A single-tile kong keeps the row's start at 4 and costs one tile, so the tiles after the gap
    // move down by one. CountMeld is for the claims that use three meld slots: it moves the start
    // up by three and subtracts the tiles taken.
    if (r.claim == Claim::SingleKong)
      --s.ConcealedCount;
    else
      CountMeld(s, taken);
    ASSERT_EQ(s.FirstConcealed, r.first_after);
    ASSERT_EQ(s.ConcealedCount, r.count_after);
    std::vector<int16_t> row;
    for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount; ++i) row.push_back(s.Slots[i].Image);
    EXPECT_EQ(row, r.row_after);
    std::map<int16_t, int> moved;
    // Shifts are added up per image, so the order of the steps and a move made in several parts do
    // not matter, just the distance in the end.
    for (const RowShift& shift : up.shifts) moved[shift.image] += shift.by;
    EXPECT_EQ(moved, r.moved);
    EXPECT_EQ(up.placed, r.placed);
  }
  // The kongs that take a tile from the row hand it on as the tile in play.
  TableModel t;
  // The kong from slot 5 takes 5 to 8, so its fourth tile is image 18. The single-tile kong below
  // hands on the image in meld slot 1, 33, together with the code of the row's slot 6, 0x27.
  t.SeatTable[0] = Seat(6, 3);
  CloseUpOwnConcealedKong(t, 5);
  EXPECT_EQ(t.LastTileImage, 18) << "the concealed kong's fourth";
  t.SeatTable[0] = Seat(5, 3, {0x81, 0x82, 0x27, 0x84, 0x85});
  t.SeatTable[0].Slots[1].Image = 33;
  CloseUpOwnSingleKong(t, 6);
  EXPECT_EQ(t.LastTileImage, 33);
  EXPECT_EQ(t.LastDiscardTile, 0x27);
}

// The answer is the first slot of two neighbouring equal tiles. This relies on the row being
// sorted, as equal tiles that stand apart give -1. The search must stop at the row's end: a lone
// 0x23 in the last slot has no neighbour within the row to compare with.
TEST(TableMoves, ThePairAPengTakes) {
  struct Row {
    std::vector<TileCode> row;
    TileCode tile;
    int pair;
  } rows[] = {
      {{0x21, 0x23, 0x23, 0x41}, 0x23, 5},
      {{0x23, 0x23, 0x23}, 0x23, 4},
      {{0x23, 0x24, 0x23}, 0x23, -1},  // apart, no pair
      {{0x41, 0x42, 0x23}, 0x23, -1},  // one, at the row's end
      {{0x41, 0x23, 0x23}, 0x23, 5},   // the row's last two
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pair);
    EXPECT_EQ(PairSlotOf(Seat(static_cast<int>(r.row.size()), 3, r.row), r.tile), r.pair);
  }
}
