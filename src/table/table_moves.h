#pragma once
// The table's moves on its model alone: a tile taken from the wall, tiles dealt or drawn into a
// hand, a discard, another seat's claimed meld, a single-tile kong. Each changes only the
// TableModel and returns what moved, so the display draws just that and a table of cases tests the
// rule without a window. A move that does not fit the model says so and leaves the model as it was,
// but for what its comment names.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/tiles.h"
#include "state/table_state.h"
#include "table/tile_places.h"

// The rows of SpecialKongStacks: four per kind of single-tile kong.
inline constexpr int kRedRows = 0, kWildRows = 4, kPiziRows = 8, kRowsPerKind = 4;

// The wall image the next tile is, the pointer moved on: the front goes round the wall, the back
// walks backwards (NextWallBack) for a replacement draw. -1, and nothing moved, when that pointer
// is off the wall.
int16_t TakeWallTile(TableModel& table, bool fromBack);

// How a deal meets a row without room or a wall pointer off the wall.
enum class DealRule {
  // Play: the move is refused whole, and the local seat's codes are kept as they came.
  WholeOrNone,
  // Watch: each tile is taken from the wall even when no slot is left, so later draws stay in step
  // with the server; a local code that is no tile is not recorded.
  TileByTile,
};

struct DealtTile {
  int slot = -1;       // -1: taken from the wall, no slot left for it
  int16_t image = -1;  // the wall image
};

struct DealMove {
  bool done = false;  // false: refused, the wall and the row as they were
  bool fromBack = false;
  bool draw = false;  // one tile; a deal is four
  int previous = 0;   // the row's tile count before the move
  int count = 0;      // entries in tiles
  std::array<DealtTile, 4> tiles{};
};

// `count` tiles (4 a deal, 1 a draw) from the wall into the row of `side`; the draw comes from the
// back when DrawFromFront is 0. `codes` are the command's parameters, tile codes in their low
// bytes, read for side 0 only (a deal uses all four, a draw codes[3]). DrawFromFront is -1 after.
DealMove DealTiles(TableModel& table, int side, int count, const std::array<int16_t, 4>& codes, DealRule rule);

// A concealed tile after the end of the seat's row: its slot, the row one longer; -1 (nothing
// changed) when the row does not lie in the slots or is full.
int PutInRow(SeatRecord& seat, int16_t image, TileCode tile);

struct DiscardMove {
  bool done = false;
  int slot = -1;
  int16_t image = -1;
};

// `tile` is now the tile in play, from `side`'s river.
void NoteDiscard(TableModel& table, int side, TileCode tile);
// NoteDiscard, and the side's last row tile becomes LastTileImage, the row one shorter. Without
// such a tile (an empty row, one past the slots, a slot without a wall image) the row stays;
// `forgetLast` then clears LastTileImage, so a claim takes back nothing.
DiscardMove DiscardFromRow(TableModel& table, int side, TileCode tile, bool forgetLast);

struct RiverMove {
  RiverCursor at;              // where the tile lies
  bool rightRecorded = false;  // side 3: the image joined RightRiverImages (false when it is full)
};
// `image` goes into side's river at its cursor: LastRiverX/LastRiverY keep the place for a claim to
// take back, the cursor moves past it (w and h the river tile size in whole pixels), and side 3's
// river records the image for its stacking.
RiverMove PutInRiver(TableModel& table, int side, int16_t image, int w, int h, double scaleX, double scaleY);

// A kong took the tile in play: it is not placed in a river and the next draw comes from the back.
void ExpectReplacementDraw(TableModel& table);

// The meld slots L - 2..L and L + 3 lie in the slots, and the row from FirstConcealed holds at least
// `taken` tiles within them.
bool MeldFits(const SeatRecord& seat, int taken);
// A meld took `taken` row tiles: the row starts three slots on, and so does the next meld. The
// local seat's claims count so after its own routines laid the meld out.
void CountMeld(SeatRecord& seat, int taken);

struct MeldMove {
  bool done = false;
  int meld = 0;     // the meld's slots are meld - 2..meld
  int rowEnd = -1;  // chi and peng: the row slot the row's third tile moved to
  int16_t fourth = -1;  // kong: the fourth tile's image
};
// Another seat's chi or peng of LastTileImage: the row's first two tiles and the claimed one become
// the meld (a peng's slots take the codes), the row's third tile moves to the row's end.
MeldMove MeldChiPeng(TableModel& table, int side, int16_t action, const std::array<int16_t, 3>& tiles);
// Another seat's exposed or concealed kong: the row's first three tiles become the meld; the fourth
// is LastTileImage, or for a concealed kong the row's last tile, which becomes LastTileImage.
MeldMove MeldKong(TableModel& table, int side, bool concealed);

enum class KongStack { Red, Pizi, Wild, None };
// The stack a single-tile kong of `tile` goes on: the red dragon, the pizi tile, the wild tile (in
// that order, so a wild tile that is the pizi tile counts as pizi; a pizi or wild tile not named yet
// matches nothing), or none (the fourth of a peng).
KongStack StackOf(const TableModel& table, TileCode tile);
int16_t& KongCount(SeatRecord& seat, KongStack stack);
int FirstStackRow(KongStack stack);
// The cell that keeps the image of the tile at `height` on a side's stack.
int16_t& StackCell(TableModel& table, KongStack stack, int height, int side);

struct SingleKongMove {
  bool done = false;
  KongStack stack = KongStack::None;
  int16_t image = -1;  // the tile set aside
  int height = 0;      // the tiles already on its stack
  int pengSlot = -1;   // the peng's first slot when the tile is its fourth; -1 without one
};
// A single-tile kong of `side` with `tile`: another seat's last row tile goes to meld slot L - 2
// and becomes the tile in play; a special tile lands on its stack (the first of a red or pizi stack
// also in slot 0), a plain one on its peng; a fifth of a kind is refused. The local seat's row is
// closed up by its own routine.
SingleKongMove SingleKong(TableModel& table, int side, TileCode tile);

// The watch view's single-tile kong: any seat's last row tile goes to meld slot L - 2 and the next
// draw comes from the back. Only the red dragon and the wild tile have stacks (the red one also in
// slot 0 for its first kong); a fifth kong of a kind, and any other tile, goes onto its peng.
SingleKongMove WatchedSingleKong(TableModel& table, int side, TileCode tile);

// What the watch view's meld of `side` would move, read before anything moves, so that the display
// can check each image has its tile first and a meld it cannot draw changes nothing.
struct WatchedMeldNeeds {
  bool tooFew = false;        // no such seat, or the row holds too few tiles: refused without a word
  std::optional<int> outside;  // the first slot the meld touches outside the 18
  int count = 0;              // entries in images
  // The images it moves, in the order to check: the row's first two (a kong's first three), then
  // the claimed tile, or a concealed kong's fourth from the row's end.
  std::array<int16_t, 4> images{};
};
// The watch's rule for a chi or peng: two row tiles, meld slots L - 2..L and the row with one slot
// past its end in the slots (the row's third tile goes there; with two it is that slot).
WatchedMeldNeeds WatchedChiPengNeeds(const TableModel& table, int side);
// The watch's rule for a kong: three row tiles (four concealed), meld slots L - 2..L and the row
// in the slots.
WatchedMeldNeeds WatchedKongNeeds(const TableModel& table, int side, bool concealed);
// The watch's rule for a single-tile kong: one row tile, meld slots L - 2..L and the row's last
// tile in the slots; it moves that tile.
WatchedMeldNeeds WatchedSingleKongNeeds(const TableModel& table, int side);
// The meld can move: not refused, in the slots, and every image it moves lies on the wall.
bool WatchedMeldFits(const WatchedMeldNeeds& needs);
// Any seat's chi or peng in the watch view, on WatchedChiPengNeeds' rule, moved as MeldChiPeng's.
MeldMove WatchedChiPeng(TableModel& table, int side, int16_t action, const std::array<int16_t, 3>& tiles);
// Any seat's kong in the watch view, on WatchedKongNeeds' rule, moved as MeldKong's; the next draw
// comes from the back (the river placement is left as it is).
MeldMove WatchedKong(TableModel& table, int side, bool concealed);

// The first slot of the seat's peng of `tile`, its melds from slot `firstMeld` in steps of three;
// -1 without one.
int PengSlotOf(const SeatRecord& seat, TileCode tile, int firstMeld);

// The local seat's row closed up after its own claim took tiles out of it (the meld slots were
// filled by the claim itself). Only the slots move; each tile keeps its place on the table unless
// `shifts` moves it along the row by `by` hand tiles (negative: to the left) or `placed` names its
// slot for a fresh place.
struct RowShift {
  int16_t image = -1;
  int by = 0;
};
struct CloseUp {
  std::vector<RowShift> shifts;  // in order; each relative to where the tile stood before
  std::vector<int> placed;       // slots whose tile goes to its slot's own place
};
// A chi of row slots slotA < slotB, a peng of the pair at slot `pair` and pair + 1, an exposed kong
// of slots slot..slot + 2, a concealed kong of slot..slot + 3 (whose fourth becomes LastTileImage),
// a single-tile kong of slot `slot` (its meld tile becomes LastTileImage, its code the tile in play).
// The slots are the caller's to check: they lie in the row, and the row with one slot past its end
// (chi and peng) in the slots.
CloseUp CloseUpOwnChi(SeatRecord& seat, int slotA, int slotB);
CloseUp CloseUpOwnPeng(SeatRecord& seat, int pair);
CloseUp CloseUpOwnExposedKong(SeatRecord& seat, int slot);
CloseUp CloseUpOwnConcealedKong(TableModel& table, int slot);
CloseUp CloseUpOwnSingleKong(TableModel& table, int slot);
// The first slot of a pair of `tile` in the seat's row; -1 without one.
int PairSlotOf(const SeatRecord& seat, TileCode tile);
