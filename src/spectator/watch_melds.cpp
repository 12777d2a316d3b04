/*
 * Turns a spectated seat's claim into moved and re-pictured tile images. The three claim routines
 * run in the same order: list what the move needs from the table, stop if a slot or image fails,
 * let the table move update the seat's slots, then place the images from the slots it reports.
 * Table data therefore changes before the first image does, and a refused claim leaves both as
 * they were. The restack routine changes only visibility and stacking, so it belongs after the
 * claim, when the slots already hold the new row.
 */
#include "spectator/watch_melds.h"

#include <QtGlobal>
#include <algorithm>

#include "results/single_kongs.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/river_grid.h"
#include "table/table_moves.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

// The index is not checked here, so a slot must have passed CanDraw before it is used.
HandSlot& SlotAt(SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)]; }

struct Geometry {
  double sx, sy, w, h, hx, hy;
};

// TileWidth and TileHeight are shared by the drawing routines and must hold this side's meld size
// before the claim is drawn. The result is a copy, so later changes to them do not reach it.
Geometry GeometryOf(const Client& c, int side) {
  const SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  return {c.display.ScaleX, c.display.ScaleY, static_cast<double>(c.display.TileWidth[static_cast<size_t>(side)]),
          static_cast<double>(c.display.TileHeight[static_cast<size_t>(side)]), static_cast<double>(s.HandX),
          static_cast<double>(s.HandY)};
}

void WarnOutside(const Client& c, int side, int slot, const char* who) {
  const SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  qWarning("%s: side %d (meld slot %d, row %d with %d tiles) needs slot %d; ignored", who, side, s.LastMeldSlot,
           s.FirstConcealed, s.ConcealedCount, slot);
}

// The meld lies in the slots and every image it moves has its tile, checked before anything moves.
bool CanDraw(Client& c, int side, const WatchedMeldNeeds& needs, const char* who) {
  // Too few tiles ends the claim without a message from here, while a slot outside the seat's
  // range is logged with the row as it stood before the move.
  if (needs.tooFew) return false;
  if (needs.outside) {
    WarnOutside(c, side, *needs.outside, who);
    return false;
  }
  for (int k = 0; k < needs.count; ++k)
    if (!TileImage(c, needs.images[static_cast<size_t>(k)], who)) return false;
  return true;
}

void SetSize(forms::Image& img, const Geometry& g) {
  img.SetWidth(g.w);
  img.SetHeight(g.h);
}

// The place of slot m of the side's meld area (the watch view numbers its meld places by slot).
TilePlace MeldTilePlace(int side, int m, const Geometry& g) {
  return MeldPlace(side, m, {g.hx, g.hy}, {g.w, g.h}, ScaledSteps(g.sx, g.sy));
}

// Where the deal and draw display stands slot k of the row, at the standing tile's own size; the
// bottom seat's row keeps its places.
void PlaceRowTile(forms::Image& img, int side, int k, const Geometry& g) {
  // g.w and g.h are the meld's size, not the standing row's, so the image's current size goes into
  // the placing instead.
  if (side == 0) return;
  const TileSize own{img.Width(), img.Height()};
  MoveToPlace(img, HandSlotPlace(side, k, {g.hx, g.hy}, own, ScaledSteps(g.sx, g.sy)), false);
}

}  // namespace

void WatchChiPeng(Client& c, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  const char* who = "WatchShowClaim";
  if (!CanDraw(c, side, WatchedChiPengNeeds(c.table, side), who)) return;
  const MeldMove move = WatchedChiPeng(c.table, side, action, tiles);
  if (!move.done) return;
  // Taken back only once the move is done; earlier, a refused claim would still remove the discard
  // from its river.
  TakeBackRiverTile(c);
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  const Geometry g = GeometryOf(c, side);
  for (int j = 0; j < 3; ++j) {
    // move.meld is the meld's last slot: with 5, the loop lays tiles[0] to tiles[2] into slots 3,
    // 4 and 5.
    const int m = move.meld - 2 + j;
    forms::Image& img = *TileImage(c, SlotAt(s, m).Image, who);
    SetSize(img, g);
    const TilePlace place = MeldTilePlace(side, m, g);
    MoveToPlace(img, place, false);
    StackAsPlaced(img, place);
    ShowTilePicture(c, SlotAt(s, m).Image, PictureIndex(side, tiles[static_cast<size_t>(j)]));
  }
  // The row's third tile went to the row's end; the bottom seat's keeps its place on screen.
  const int end = move.rowEnd;
  if (side != 0)
    if (forms::Image* moved = TileImage(c, SlotAt(s, end).Image, who)) PlaceRowTile(*moved, side, end, g);
}

// Lays three tiles in the meld's slots and the fourth raised over the middle one. The image
// pointers are dereferenced without a test, so the needs list must name every image the move hands
// back.
void WatchKong(Client& c, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  const char* who = "WatchShowClaim";
  const bool concealed = action == ActionConcealedKong;
  if (!CanDraw(c, side, WatchedKongNeeds(c.table, side, concealed), who)) return;
  const MeldMove move = WatchedKong(c.table, side, concealed);
  if (!move.done) return;
  // A concealed kong uses no discard, so the river stays untouched.
  if (!concealed) TakeBackRiverTile(c);
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  const int l = move.meld;
  forms::Image& fourth = *TileImage(c, move.fourth, who);
  fourth.ZOrder(forms::BringToFront);
  const Geometry g = GeometryOf(c, side);
  for (int j = 0; j < 3; ++j) {
    const int m = l - 2 + j;
    forms::Image& img = *TileImage(c, SlotAt(s, m).Image, who);
    SetSize(img, g);
    const TilePlace place = MeldTilePlace(side, m, g);
    MoveToPlace(img, place, false);
    // The bottom seat's kong tiles keep their stacking.
    if (side != 0) StackAsPlaced(img, place);
    // The bottom seat shows the third code on all its tiles; the other seats show their own code
    // per slot.
    const int16_t face = PictureIndex(side, tiles[side == 0 ? 2 : static_cast<size_t>(j)]);
    ShowTilePicture(c, SlotAt(s, m).Image, concealed ? LyingBackPicture(side) : face);
  }
  // Read after the loop, because the fourth tile takes its left, and on the side seats its top,
  // from where the middle tile now lies.
  const forms::Image& middle = *TileImage(c, SlotAt(s, l - 1).Image, who);
  SetSize(fourth, g);
  // The lift shrinks with the layout: 18 px at scale 1.0, about 14 px at 0.78125.
  if (side == 0) fourth.Move(middle.Left(), g.hy - 18 * g.sy);
  if (side == 2) fourth.Move(MeldTilePlace(2, l - 1, g).left, g.hy - 18 * g.sy);
  if (side == 1 || side == 3) fourth.Move(middle.Left(), middle.Top() - 18 * g.sy);
  // Raised again because the loop has restacked the other three tiles on every seat but the bottom
  // one.
  fourth.ZOrder(forms::BringToFront);
  // In a concealed kong only the bottom seat's fourth tile shows its face; its other three lie
  // face down, as do all four of another seat.
  const bool face_up = !concealed || side == 0;
  ShowTilePicture(c, move.fourth, face_up ? PictureIndex(side, tiles[2]) : LyingBackPicture(side));
}

// The move decides between a red or wild stack, which is drawn first and returns, and the seat's
// own peng.
void WatchSingleKong(Client& c, int side, int16_t tile) {
  const char* who = "WatchShowClaim";
  TableModel& t = c.table;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  if (!CanDraw(c, side, WatchedSingleKongNeeds(t, side), who)) return;
  const SingleKongMove move = WatchedSingleKong(t, side, tile);
  if (!move.done) return;
  const int16_t image = move.image;
  forms::Image& k = *TileImage(c, image, who);
  const Geometry g = GeometryOf(c, side);
  k.ZOrder(forms::BringToFront);
  SetSize(k, g);
  if (move.stack != KongStack::None) {
    // The watch view's wild stack overlaps the bottom seat's red one by 2 px and rises on the right
    // seat by 17 px, both unscaled.
    PlaceSteps steps = ScaledSteps(g.sx, g.sy);
    steps.stackGap = 2;
    if (side == 3) steps.rise = 17;
    const TilePlace place =
        StackPlace(side, move.stack == KongStack::Red ? 0 : 1, move.height, {g.hx, g.hy}, {g.w, g.h}, steps);
    MoveToPlace(k, place, false);
    ShowTilePicture(c, image, PictureIndex(side, tile));
    StackAsPlaced(k, place);
    return;
  }
  // With neither a stack nor a peng the tile has only been resized and brought to the front; its
  // place and picture stay.
  if (move.pengSlot < 0) return;
  // Over the peng's middle tile (slot p): 17 px up on the side seats, 18 on the others; the right
  // seat takes the middle tile's own left.
  const int p = move.pengSlot + 1;
  const TilePlace middle = MeldTilePlace(side, p, g);
  const PlaceSteps steps = ScaledSteps(g.sx, g.sy);
  const double top = middle.top - (side == 1 || side == 3 ? steps.rise : steps.lift);
  if (side != 3)
    k.Move(middle.left, top);
  else if (const forms::Image* over = TileImage(c, SlotAt(s, p).Image, who))
    k.Move(over->Left(), top);
  ShowTilePicture(c, image, PictureIndex(side, tile));
}

void RestackWatchedRow(Client& c, int side, bool afterSingleKong) {
  if (side != 1 && side != 3) return;
  const char* who = "WatchShowClaim";
  TableModel& t = c.table;
  const SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int position = side == 1 ? forms::BringToFront : forms::SendToBack;
  // Clipped to the slot array: a row starting at 6 with 13 tiles would end at 19 and stops at 18.
  // An empty row gives no passes.
  const int from = std::max<int>(s.FirstConcealed, 0), to = std::min<int>(s.FirstConcealed + s.ConcealedCount, kSlots);
  for (int i = from; i < to; ++i)
    if (forms::Image* img = TileImage(c, s.Slots[static_cast<size_t>(i)].Image, who)) img->SetVisible(false);
  for (int i = from; i < to; ++i)
    if (forms::Image* img = TileImage(c, s.Slots[static_cast<size_t>(i)].Image, who)) {
      img->SetVisible(true);
      img->ZOrder(position);
    }
  if (!afterSingleKong) return;
  // The counts index the stack rows, so they are held within one kind's rows; otherwise a red
  // count could run into another kind's.
  const int red = std::clamp<int>(s.RedKongs, 0, kRowsPerKind), wild = std::clamp<int>(s.WildKongs, 0, kRowsPerKind);
  auto stack = [&](int row, int z) {
    if (forms::Image* img = TileImage(c, t.SpecialKongStacks[static_cast<size_t>(row)][static_cast<size_t>(side)], who))
      img->ZOrder(z);
  };
  if (side == 1) {
    for (int r = 1; r < wild; ++r) stack(kWildRows + r, forms::BringToFront);
    // A negative image number marks an empty slot; with no tile in slot 0 the red stacks keep
    // their stacking.
    if (s.Slots[0].Image >= 0) {
      for (int r = 0; r < red; ++r) stack(kRedRows + r, forms::SendToBack);
      // With two red and one wild stack, both reds go to the back and then red row 1 returns to
      // the front.
      for (int r = wild; r < red; ++r) stack(kRedRows + r, forms::BringToFront);
    }
  } else {
    // Red follows wild so that the red stacks end up above the wild ones.
    for (int r = 0; r < wild; ++r) stack(kWildRows + r, forms::BringToFront);
    for (int r = 0; r < red; ++r) stack(kRedRows + r, forms::BringToFront);
  }
}
