/*
 * Changes the table model for draws, discards, chi, peng and kongs, and returns move records that
 * tell what changed; no window control is touched. A tile goes from a wall pointer into a seat's
 * row, and from the row's end to the river or into a meld. LastTileImage carries a discarded tile
 * to the meld that claims it. DrawFromFront at 0 sends the next single draw to the back of the
 * wall, and the deal sets it to -1 again. The meld routines rely on FirstConcealed and
 * LastMeldSlot advancing together, three slots per meld.
 */
#include "table/table_moves.h"

#include <algorithm>
#include <initializer_list>

#include "table/table_model.h"

namespace {

HandSlot& SlotAt(SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)]; }
bool OnWall(int p) { return p >= 0 && p < kTileImages; }

// The row from FirstConcealed and `count` more tiles after it lie in the slots.
bool RowHasRoom(const SeatRecord& s, int count) {
  // The negative checks matter because the sum alone could pass with a negative start or count.
  return s.FirstConcealed >= 0 && s.ConcealedCount >= 0 && s.FirstConcealed + s.ConcealedCount + count <= kSlots;
}

// The slot of the row's last tile, -1 when the row is empty or runs past the slots.
int RowEnd(const SeatRecord& s) {
  const int last = s.FirstConcealed + s.ConcealedCount - 1;
  return s.ConcealedCount < 1 || s.FirstConcealed < 0 || last >= kSlots ? -1 : last;
}

// Slot i takes slot j; the tile now in slot i moves `by` hand tiles along the row.
void MoveSlot(SeatRecord& s, CloseUp& up, int i, int j, int by) {
  // The whole slot is copied: kind, tile code and image. The image noted for the shift is
  // therefore the one that has just arrived in slot i.
  SlotAt(s, i) = SlotAt(s, j);
  if (by != 0) up.shifts.push_back({SlotAt(s, i).Image, by});
}

// The passes that close the row up, each downwards from its start; a start below the end does
// nothing.
void ShiftDown(SeatRecord& s, CloseUp& up, int from, int down_to, int by) {
  // The source lies `by` slots lower, so going downwards reads each slot before it is overwritten.
  // From 7 down to 6 by 2, slot 7 takes slot 5, then slot 6 takes slot 4.
  for (int i = from; i >= down_to; --i) MoveSlot(s, up, i, i - by, by);
}

}  // namespace

// Returns the image under the chosen pointer and moves that pointer on. The front wraps from 135
// to 0. A pointer off the wall gives -1 and stays as it is.
int16_t TakeWallTile(TableModel& t, bool fromBack) {
  int16_t& pointer = fromBack ? t.WallBack : t.WallFront;
  if (!OnWall(pointer)) return -1;
  const int16_t image = pointer;
  pointer = fromBack ? NextWallBack(image) : static_cast<int16_t>((image + 1) % kTileImages);
  return image;
}

// Deals one tile or four to the end of a seat's row. A wrong side or count changes nothing; any
// other call uses up the replacement-draw flag, even when WholeOrNone refuses. Without WholeOrNone
// the deal does what it can, so move.done may be true with fewer tiles than asked.
DealMove DealTiles(TableModel& t, int side, int count, const std::array<int16_t, 4>& codes, DealRule rule) {
  DealMove move;
  if (side < 0 || side >= kSeats || (count != 1 && count != 4)) return move;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  move.draw = count == 1;
  // Only a single draw can come from the back; a deal of four uses the front whatever the flag
  // says.
  move.fromBack = move.draw && t.DrawFromFront == 0;
  move.previous = s.ConcealedCount;
  // Both wall pointers must be on the wall, although the deal reads just one of them.
  if (rule == DealRule::WholeOrNone && (!RowHasRoom(s, count) || !OnWall(t.WallFront) || !OnWall(t.WallBack))) {
    t.DrawFromFront = -1;
    return move;
  }
  move.done = true;
  for (int n = 0; n < count; ++n) {
    const int16_t image = TakeWallTile(t, move.fromBack);
    if (image < 0) continue;
    DealtTile& dealt = move.tiles[static_cast<size_t>(move.count++)];
    dealt.image = image;
    // A single draw has its code in the last entry, codes[3]; a deal of four reads entries 0 to 3
    // in order. The low byte alone is kept.
    const TileCode code = static_cast<TileCode>(codes[move.draw ? 3 : static_cast<size_t>(n)] & 0xFF);
    // For the other seats, and for an invalid code outside WholeOrNone, the slot keeps the tile
    // code it already held.
    const bool record = side == 0 && (rule == DealRule::WholeOrNone || IsTileCode(code));
    // The image has already left the wall and is counted in the move, so a tile without room is
    // still reported, but without a slot from PutInRow.
    if (!RowHasRoom(s, 1)) continue;
    dealt.slot = PutInRow(s, image, record ? code : SlotAt(s, s.FirstConcealed + s.ConcealedCount).Tile);
  }
  t.DrawFromFront = -1;
  return move;
}

int PutInRow(SeatRecord& s, int16_t image, TileCode tile) {
  if (!RowHasRoom(s, 1)) return -1;
  // The first free slot follows the row: with FirstConcealed 4 and two tiles in slots 4 and 5 the
  // new one goes to slot 6.
  const int k = s.FirstConcealed + s.ConcealedCount;
  SlotAt(s, k) = HandSlot{SlotConcealed, tile, image};
  ++s.ConcealedCount;
  return k;
}

void NoteDiscard(TableModel& t, int side, TileCode tile) {
  t.LastDiscardTile = tile;
  t.LastDiscardSide = static_cast<uint8_t>(side);
}

DiscardMove DiscardFromRow(TableModel& t, int side, TileCode tile, bool forgetLast) {
  DiscardMove move;
  if (side < 0 || side >= kSeats) return move;
  // The discard is noted before the row is examined, so its code and side stand even when no tile
  // image can be taken.
  NoteDiscard(t, side, tile);
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  // The tile leaves from the end of the row; its slot's code is not compared with `tile`.
  const int last = RowEnd(s);
  if (last < 0 || !OnWall(SlotAt(s, last).Image)) {
    if (forgetLast) t.LastTileImage = -1;
    return move;
  }
  move = {true, last, SlotAt(s, last).Image};
  t.LastTileImage = move.image;
  // The slot keeps its contents and merely falls outside the row, free for the next PutInRow.
  --s.ConcealedCount;
  return move;
}

// Reports where the tile goes and then advances the seat's cursor, so move.at holds the place
// before the step. The right seat's images are also listed in order; when that list is full the
// tile is still placed, with rightRecorded false.
RiverMove PutInRiver(TableModel& t, int side, int16_t image, int w, int h, double scaleX, double scaleY) {
  RiverMove move;
  if (side < 0 || side >= kSeats) return move;
  SeatRecord& r = t.SeatTable[static_cast<size_t>(side)];
  move.at = {r.RiverX, r.RiverY, r.RiverRowX, r.RiverRowY};
  if (side == 3) {
    if (t.RightRiverCount < 0) t.RightRiverCount = 0;
    move.rightRecorded = t.RightRiverCount < kRightRiverImages;
    if (move.rightRecorded) t.RightRiverImages[static_cast<size_t>(t.RightRiverCount++)] = image;
  }
  t.LastRiverX = r.RiverX;
  t.LastRiverY = r.RiverY;
  const RiverCursor next = NextRiverPlace(side, move.at, w, h, scaleX, scaleY);
  r.RiverX = next.x;
  r.RiverY = next.y;
  return move;
}

// DealTiles reads the 0 at the next single draw and takes the tile from the back of the wall.
void ExpectReplacementDraw(TableModel& t) {
  t.DrawFromFront = 0;
  t.SkipRiverPlacement = -1;
}

bool MeldFits(const SeatRecord& s, int taken) {
  const int l = s.LastMeldSlot, f = s.FirstConcealed, c = s.ConcealedCount;
  // The meld fills slots l-2 to l, and the next one would end at l+3, which must exist as well.
  // The row must hold the tiles taken and lie within the slots.
  return l - 2 >= 0 && l + 3 <= kSlots - 1 && f >= 0 && c >= taken && f + c <= kSlots;
}

// The meld laid in slots l-2 to l becomes final here, so the slots must be filled first: the old
// values are needed to find them.
void CountMeld(SeatRecord& s, int taken) {
  s.ConcealedCount = static_cast<int16_t>(s.ConcealedCount - taken);
  s.FirstConcealed += 3;
  s.LastMeldSlot += 3;
}

namespace {

// A chi or peng of LastTileImage laid into the seat's slots once a rule let it in.
MeldMove LayChiPeng(TableModel& t, SeatRecord& s, int16_t action, const std::array<int16_t, 3>& tiles) {
  const int l = s.LastMeldSlot, f = s.FirstConcealed, n = s.ConcealedCount;
  // The row's first two tiles go below the claimed one. For sides 1 to 3 slot l is also slot f, so
  // this copy must come before the claimed image is written. With l and f at 4, slots 2 and 3 take
  // slots 4 and 5, and slot 4 takes the claim.
  SlotAt(s, l - 2) = SlotAt(s, f);
  SlotAt(s, l - 1) = SlotAt(s, f + 1);
  SlotAt(s, l).Image = t.LastTileImage;
  if (action == ActionPeng)
    for (int k = 0; k < 3; ++k)
      SlotAt(s, l - 2 + k) = HandSlot{SlotPeng, tiles[static_cast<size_t>(k)], SlotAt(s, l - 2 + k).Image};
  // The row will start at f+3, so the tile in f+2 would be lost; it moves to the end. With f 4 and
  // 13 tiles, slot 6 goes to slot 17 and the row becomes 7 to 17, 11 tiles.
  SlotAt(s, f + n) = SlotAt(s, f + 2);
  CountMeld(s, 2);
  return {true, l, s.FirstConcealed + s.ConcealedCount - 1, -1};
}

// A kong laid into the seat's slots once a rule let it in.
MeldMove LayKong(TableModel& t, SeatRecord& s, bool concealed) {
  const int l = s.LastMeldSlot, f = s.FirstConcealed;
  // Written from l downwards because for sides 1 to 3 slot l is slot f: with both at 4, slot 4
  // keeps its tile and slots 3 and 2 take slots 5 and 6.
  SlotAt(s, l) = SlotAt(s, f);
  SlotAt(s, l - 1) = SlotAt(s, f + 1);
  SlotAt(s, l - 2) = SlotAt(s, f + 2);
  MeldMove move{true, l, -1, t.LastTileImage};
  if (concealed) {
    // The fourth tile comes from the row's end and must be read before CountMeld shortens the row.
    // An open kong takes the claimed LastTileImage as its fourth.
    move.fourth = SlotAt(s, f + s.ConcealedCount - 1).Image;
    t.LastTileImage = move.fourth;
  }
  // The row starts three slots on: three tiles went into the meld, a concealed kong's fourth too.
  CountMeld(s, concealed ? 4 : 3);
  return move;
}

}  // namespace

MeldMove MeldChiPeng(TableModel& t, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  // Side 0 is refused; its row is closed up by the CloseUpOwn routines, which work from the chosen
  // slots.
  if (side < 1 || side >= kSeats) return {};
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  // The row's third tile moves to the row end, so the row keeps one slot past its end.
  if (!MeldFits(s, 3) || s.FirstConcealed + s.ConcealedCount > kSlots - 1) return {};
  return LayChiPeng(t, s, action, tiles);
}

MeldMove MeldKong(TableModel& t, int side, bool concealed) {
  if (side < 1 || side >= kSeats) return {};
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  if (!MeldFits(s, concealed ? 4 : 3)) return {};
  // Set only after the fit check, so a refused kong leaves the next draw at the front.
  ExpectReplacementDraw(t);
  return LayKong(t, s, concealed);
}

// The order decides when codes coincide: red comes before pizi, pizi before wild. An unset pizi or
// wild code, such as the -1 after a reset, matches nothing.
KongStack StackOf(const TableModel& t, TileCode tile) {
  if (tile == RedDragonTile) return KongStack::Red;
  if (IsTileCode(t.PiziTile) && tile == t.PiziTile) return KongStack::Pizi;
  if (IsTileCode(t.WildTile) && tile == t.WildTile) return KongStack::Wild;
  return KongStack::None;
}

int16_t& KongCount(SeatRecord& s, KongStack stack) {
  return stack == KongStack::Red ? s.RedKongs : stack == KongStack::Pizi ? s.PiziKongs : s.WildKongs;
}

int FirstStackRow(KongStack stack) {
  return stack == KongStack::Red ? kRedRows : stack == KongStack::Pizi ? kPiziRows : kWildRows;
}

// Height is not checked here; callers keep it from 0 to below kRowsPerKind, or the cell would fall
// into another kind's rows.
int16_t& StackCell(TableModel& table, KongStack stack, int height, int side) {
  return table.SpecialKongStacks[static_cast<size_t>(FirstStackRow(stack) + height)][static_cast<size_t>(side)];
}

// Finds the first slot of the seat's peng of this tile. Melds start every three slots, and the
// last one laid starts at LastMeldSlot - 5: after one meld side 1 has LastMeldSlot 7, so slot 2
// alone is examined.
int PengSlotOf(const SeatRecord& s, TileCode tile, int firstMeld) {
  for (int i = firstMeld; i <= s.LastMeldSlot - 5 && i + 2 < kSlots; i += 3)
    if (s.Slots[static_cast<size_t>(i)].Tile == tile && s.Slots[static_cast<size_t>(i)].Kind == SlotPeng) return i;
  return -1;
}

// Sets one tile aside, on a special stack or for an existing peng. For side 0 the tile must
// already be in slot l-2 and ConcealedCount is left to the caller; for the others the row's last
// tile is moved there and the row shortened.
SingleKongMove SingleKong(TableModel& t, int side, TileCode tile) {
  SingleKongMove move;
  if (side < 0 || side >= kSeats) return move;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, last = RowEnd(s);
  if (l - 2 < 0 || l >= kSlots || last < 0) return move;
  move.stack = StackOf(t, tile);
  if (move.stack != KongStack::None) {
    move.height = KongCount(s, move.stack);
    // A full stack refuses before anything in the model has changed.
    if (move.height < 0 || move.height >= kRowsPerKind) return move;
  }
  move.done = true;
  ExpectReplacementDraw(t);
  if (side != 0) {
    SlotAt(s, l - 2) = SlotAt(s, last);
    t.LastTileImage = SlotAt(s, l - 2).Image;
    t.LastDiscardTile = tile;
    --s.ConcealedCount;
  }
  move.image = SlotAt(s, l - 2).Image;
  if (move.stack == KongStack::None) {
    // The peng's slots are not altered; the caller gets its first slot, or -1 when there is none.
    // Melds start at slot 1 for side 0 and at 2 for the others.
    move.pengSlot = PengSlotOf(s, tile, side == 0 ? 1 : 2);
    return move;
  }
  if ((move.stack == KongStack::Red || move.stack == KongStack::Pizi) && move.height == 0) s.Slots[0] = SlotAt(s, l - 2);
  // The top seat's stacks are placed only: nothing reads them back.
  if (side != 2) StackCell(t, move.stack, move.height, side) = move.image;
  // The count is raised after the cell is written, because the old count is the height: with one
  // red kong laid, the next goes to height 1 and the count becomes 2.
  ++KongCount(s, move.stack);
  return move;
}

// The watched form takes the row's last tile for side 0 as well and leaves SkipRiverPlacement,
// LastTileImage and LastDiscardTile alone. Pizi tiles have no stack here, and a tile whose stack
// is full is handled like an ordinary one.
SingleKongMove WatchedSingleKong(TableModel& t, int side, TileCode tile) {
  SingleKongMove move;
  if (side < 0 || side >= kSeats) return move;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, last = RowEnd(s);
  if (l - 2 < 0 || l >= kSlots || last < 0) return move;
  move.done = true;
  t.DrawFromFront = 0;
  SlotAt(s, l - 2) = SlotAt(s, last);
  move.image = SlotAt(s, l - 2).Image;
  --s.ConcealedCount;
  const bool red = tile == RedDragonTile && s.RedKongs >= 0 && s.RedKongs < kRowsPerKind;
  const bool wild = !red && tile != RedDragonTile && tile == t.WildTile && s.WildKongs >= 0 && s.WildKongs < kRowsPerKind;
  if (tile == RedDragonTile && s.RedKongs == 0) s.Slots[0] = SlotAt(s, l - 2);
  if (!red && !wild) {
    move.pengSlot = PengSlotOf(s, tile, 2);
    return move;
  }
  move.stack = red ? KongStack::Red : KongStack::Wild;
  move.height = KongCount(s, move.stack);
  StackCell(t, move.stack, move.height, side) = move.image;
  ++KongCount(s, move.stack);
  return move;
}

namespace {

bool InSlots(int i) { return i >= 0 && i < kSlots; }

WatchedMeldNeeds NoSeat() {
  WatchedMeldNeeds needs;
  needs.tooFew = true;
  return needs;
}

// A watched meld of the seat needs `taken` row tiles and each of `indices` in the slots; it moves
// the images of the `imaged` slots, then the claimed tile when `claimed`.
WatchedMeldNeeds NeedsOf(const TableModel& t, const SeatRecord& s, int taken, std::initializer_list<int> indices,
                         std::initializer_list<int> imaged, bool claimed) {
  WatchedMeldNeeds needs;
  needs.tooFew = s.ConcealedCount < taken;
  if (needs.tooFew) return needs;
  // The first index outside the slots is reported and ends the check, so no images are collected
  // then.
  for (int i : indices)
    if (!InSlots(i)) {
      needs.outside = i;
      return needs;
    }
  // These slots are read unchecked: they lie between the first and last row indices tested above.
  for (int i : imaged) needs.images[static_cast<size_t>(needs.count++)] = s.Slots[static_cast<size_t>(i)].Image;
  if (claimed) needs.images[static_cast<size_t>(needs.count++)] = t.LastTileImage;
  return needs;
}

}  // namespace

WatchedMeldNeeds WatchedChiPengNeeds(const TableModel& t, int side) {
  if (side < 0 || side >= kSeats) return NoSeat();
  const SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, f = s.FirstConcealed, n = s.ConcealedCount;
  // Slot f+n lies one past the row and is needed because LayChiPeng moves the row's third tile
  // there.
  return NeedsOf(t, s, 2, {l - 2, l, f, f + n}, {f, f + 1}, true);
}

WatchedMeldNeeds WatchedKongNeeds(const TableModel& t, int side, bool concealed) {
  if (side < 0 || side >= kSeats) return NoSeat();
  const SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, f = s.FirstConcealed, n = s.ConcealedCount;
  if (concealed) return NeedsOf(t, s, 4, {l - 2, l, f, f + n - 1}, {f, f + 1, f + 2, f + n - 1}, false);
  return NeedsOf(t, s, 3, {l - 2, l, f, f + n - 1}, {f, f + 1, f + 2}, true);
}

WatchedMeldNeeds WatchedSingleKongNeeds(const TableModel& t, int side) {
  if (side < 0 || side >= kSeats) return NoSeat();
  const SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, last = s.FirstConcealed + s.ConcealedCount - 1;
  return NeedsOf(t, s, 1, {l - 2, l, last}, {last}, false);
}

bool WatchedMeldFits(const WatchedMeldNeeds& needs) {
  if (needs.tooFew || needs.outside) return false;
  // Each image to be moved must be a real tile image, 0 to 135; an empty slot's -1 refuses the
  // meld.
  for (int k = 0; k < needs.count; ++k)
    if (!OnWall(needs.images[static_cast<size_t>(k)])) return false;
  return true;
}

MeldMove WatchedChiPeng(TableModel& t, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  if (!WatchedMeldFits(WatchedChiPengNeeds(t, side))) return {};
  return LayChiPeng(t, t.SeatTable[static_cast<size_t>(side)], action, tiles);
}

MeldMove WatchedKong(TableModel& t, int side, bool concealed) {
  if (!WatchedMeldFits(WatchedKongNeeds(t, side, concealed))) return {};
  // SkipRiverPlacement stays as it is, unlike in MeldKong.
  t.DrawFromFront = 0;
  return LayKong(t, t.SeatTable[static_cast<size_t>(side)], concealed);
}

// Closes the row over the two tiles used, slotA below slotB, so that it starts at f+3. Save those
// two first, as they are overwritten; slot f+c must exist. With f 4, c 6 and slots 6 and 8, the
// tiles of 4, 5, 7 and 9 end in 7 to 10. The counters fit after CountMeld with 2.
CloseUp CloseUpOwnChi(SeatRecord& s, int slotA, int slotB) {
  CloseUp up;
  const int f = s.FirstConcealed, c = s.ConcealedCount;
  ShiftDown(s, up, slotB, slotA + 2, 1);
  ShiftDown(s, up, slotA + 1, f + 2, 2);
  ShiftDown(s, up, f + c, f + 3, 1);
  return up;
}

// The same closing for two neighbours, pair and pair+1. With f 4, c 5 and pair 6, the tiles of
// slots 4, 5 and 8 end in 7 to 9.
CloseUp CloseUpOwnPeng(SeatRecord& s, int pair) {
  CloseUp up;
  const int f = s.FirstConcealed, c = s.ConcealedCount;
  ShiftDown(s, up, pair + 1, f + 2, 2);
  ShiftDown(s, up, f + c, f + 3, 1);
  return up;
}

CloseUp CloseUpOwnExposedKong(SeatRecord& s, int slot) {
  CloseUp up;
  // Only tiles below the three used ones move: with f 4 and slot 6, slot 8 takes 5 and 7 takes 4.
  // When the three open the row, nothing moves.
  ShiftDown(s, up, slot + 2, s.FirstConcealed + 3, 3);
  return up;
}

CloseUp CloseUpOwnConcealedKong(TableModel& t, int slot) {
  CloseUp up;
  SeatRecord& s = t.SeatTable[0];
  // Read before the loops, which may overwrite the fourth tile's slot.
  t.LastTileImage = SlotAt(s, slot + 3).Image;
  const int f = s.FirstConcealed, c = s.ConcealedCount;
  // The lower tiles first jump over all four, then the whole row steps back one to start at f+3.
  // With f 4, c 8 and slot 6, the tiles of 4, 5, 10 and 11 end in 7 to 10. No shifts are recorded;
  // `placed` lists the filled slots instead.
  for (int i = slot + 3; i >= f + 4; --i) MoveSlot(s, up, i, i - 4, 0);
  for (int i = f + 3; i <= f + c - 2; ++i) {
    MoveSlot(s, up, i, i + 1, 0);
    up.placed.push_back(i);
  }
  return up;
}

CloseUp CloseUpOwnSingleKong(TableModel& t, int slot) {
  CloseUp up;
  SeatRecord& s = t.SeatTable[0];
  // The kong tile must already have been copied to this slot, where SingleKong also looks for it.
  t.LastTileImage = SlotAt(s, s.LastMeldSlot - 2).Image;
  t.LastDiscardTile = SlotAt(s, slot).Tile;
  // Runs upwards because each source lies one slot higher. The row's start stays, its last slot is
  // left as a duplicate, and ConcealedCount is not changed here.
  for (int i = slot; i <= s.FirstConcealed + s.ConcealedCount - 2; ++i) MoveSlot(s, up, i, i + 1, -1);
  return up;
}

int PairSlotOf(const SeatRecord& s, TileCode tile) {
  const int f = s.FirstConcealed, c = s.ConcealedCount;
  // Finds only neighbours, so equal tiles must stand side by side. Of three in slots 6 to 8 it
  // returns 6, the lower slot that CloseUpOwnPeng takes as its pair.
  for (int i = std::max(f, 0); i <= f + c - 2 && i + 1 < kSlots; ++i)
    if (s.Slots[static_cast<size_t>(i)].Tile == tile && s.Slots[static_cast<size_t>(i + 1)].Tile == tile) return i;
  return -1;
}
