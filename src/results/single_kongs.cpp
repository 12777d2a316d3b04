/*
 * Shows a kong made by a single tile, either on one of the seat's special stacks or on top of an
 * existing peng, and restores the stacking order of the special stacks. SingleKong changes the
 * table first and reports the image and its target; the drawing here follows that report. Both
 * functions work from the seat record and SpecialKongStacks.
 */
#include "results/single_kongs.h"

#include <QtGlobal>
#include <algorithm>

#include "state/client.h"
#include "table/main_form.h"
#include "table/own_melds.h"
#include "table/resource_pictures.h"
#include "table/table_view.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

// The array is indexed by row first and side second, the reverse of the parameters; an entry is a
// tile image number.
int16_t& Stack(Client& c, int side, int row) {
  return c.table.SpecialKongStacks[static_cast<size_t>(row)][static_cast<size_t>(side)];
}

void StackZ(Client& c, int side, int row, int position) {
  if (forms::Image* img = TileImage(c, Stack(c, side, row), "RelayerKongStacks")) img->ZOrder(position);
}

}  // namespace

void ShowSingleKong(Client& c, int side, int16_t t) {
  const char* who = "ShowSingleKong";
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  const SingleKongMove move = SingleKong(c.table, side, t);
  if (!move.done) {
    if (move.stack == KongStack::None)
      qWarning("%s: side %d with meld slot %d and %d concealed tiles has no tile to set aside; skipped", who, side,
               s.LastMeldSlot, s.ConcealedCount);
    else
      qWarning("%s: side %d already has %d kongs of tile %d; skipped", who, side, move.height, t);
    return;
  }
  const int16_t image = move.image;
  // Another seat's tile is hidden while it is resized, moved and given its face, and shown again
  // at the end, so the steps in between are not seen.
  if (side != 0) SetTileVisible(c, image, false);
  forms::Image* img = TileImage(c, image, who);
  const size_t sd = static_cast<size_t>(side);
  if (img) {
    img->ZOrder(forms::BringToFront);
    img->SetHeight(c.display.TileHeight[sd]);
    img->SetWidth(c.display.TileWidth[sd]);
  }
  // A stale KongSlots(0) leaves the row whole, and its count with it.
  if (side == 0 && ShowOwnSingleKong(c, c.input.KongSlots[0])) --s.ConcealedCount;

  const SeatAnchor hand = HandAnchor(s);
  const TileSize size = SideTileSize(c.display, side);
  const PlaceSteps steps = ScaledSteps(c.display);
  if (move.stack != KongStack::None) {
    // The stack's place beside the others.
    const int column = move.stack == KongStack::Red ? 0 : move.stack == KongStack::Pizi ? 1 : 2;
    const TilePlace place = StackPlace(side, column, move.height, hand, size, steps);
    if (img) MoveToPlace(*img, place, false);
    ShowTilePicture(c, image, PictureIndex(side, t));
    if (img) StackAsPlaced(*img, place);
  } else if (const int i = move.pengSlot; i >= 0) {
    // The tile lies over the peng's middle tile (slot i + 1): raised by 17 px on the side seats, by
    // 18 on the others. The bottom and right seats take the middle tile's own left.
    forms::Image* middle = TileImage(c, s.Slots[static_cast<size_t>(i + 1)].Image, who);
    // Meld places count from 1 and slots from 0, so the middle tile in slot i + 1 has place i + 2:
    // a peng from slot 3 has its middle in slot 4, place 5.
    const TilePlace over = MeldPlace(side, i + 2, hand, size, steps);
    const double top = over.top - (side == 1 || side == 3 ? steps.rise : steps.lift);
    const bool own_left = side == 0 || side == 3;
    // Only sides 0 and 3 need the middle tile's image; the others take the left from the computed
    // place.
    if (img && (!own_left || middle)) img->Move(own_left ? middle->Left() : over.left, top);
    ShowTilePicture(c, image, PictureIndex(side, t));
  }
  if (side != 0) SetTileVisible(c, image, true);
}

void RelayerKongStacks(Client& c, int side) {
  const SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  // Each count is capped at the rows kept per kind, so the loops below stay within that kind's
  // rows.
  const int red = std::min<int>(s.RedKongs, kRowsPerKind), wild = std::min<int>(s.WildKongs, kRowsPerKind),
            pizi = std::min<int>(s.PiziKongs, kRowsPerKind);
  // On side 1 each tile brought to front covers those before it, so the kinds rise from red over
  // pizi to wild, with the first red tile at the very back.
  if (side == 1) {
    if (red > 0) {
      StackZ(c, side, kRedRows, forms::SendToBack);
      for (int r = 1; r < red; ++r) StackZ(c, side, kRedRows + r, forms::BringToFront);
    }
    for (int r = 0; r < pizi; ++r) StackZ(c, side, kPiziRows + r, forms::BringToFront);
    if (wild > 0) {
      for (int r = 0; r < wild; ++r) StackZ(c, side, kWildRows + r, forms::BringToFront);
      // From meld slot 6 on, the first tile of a kind goes behind the rest. Each one sent back
      // lands below the previous, so with all three kinds present red ends lowest, then pizi, then
      // wild.
      if (s.LastMeldSlot >= 6) {
        StackZ(c, side, kWildRows, forms::SendToBack);
        if (pizi > 0) {
          StackZ(c, side, kPiziRows, forms::SendToBack);
          if (red > 0) StackZ(c, side, kRedRows, forms::SendToBack);
        }
      }
    }
  } else if (side == 3) {
    // Side 3 stacks the other way round: with one wild, one pizi and two red tiles the order from
    // bottom to top is wild, pizi, first red, second red. Sides 0 and 2 are left as they are.
    for (int r = 0; r < wild; ++r) StackZ(c, side, kWildRows + r, forms::BringToFront);
    for (int r = 0; r < pizi; ++r) StackZ(c, side, kPiziRows + r, forms::BringToFront);
    for (int r = 0; r < red; ++r) StackZ(c, side, kRedRows + r, forms::BringToFront);
  }
}
