/*
 * Works out tile places by arithmetic alone; only MoveToPlace and StackAsPlaced touch a control.
 * The side decides the direction: 0 runs right, 1 down, 2 left and 3 up, the side seats also
 * drifting left. RiverPlace reads the cursor and NextRiverPlace advances it, so a tile's place
 * must be taken before the cursor moves on.
 */
#include "table/tile_places.h"

#include "forms/controls.h"
#include "state/display_state.h"
#include "state/table_state.h"
#include "table/tile_drawing.h"

PlaceSteps ScaledSteps(double scaleX, double scaleY) {
  // The values are matched to PlaceSteps by position, so reordering its fields would silently swap
  // steps.
  return {5 * scaleX, 17 * scaleY, 10 * scaleX, 2 * scaleX, 5 * scaleX, 18 * scaleY};
}

// The fifth value, the stack gap, is 2 here against 5 in ScaledSteps, so the two differ even at
// scale 1.
PlaceSteps PixelSteps() { return {5, 17, 10, 2, 2, 18}; }

PlaceSteps ScaledSteps(const TableDisplay& display) { return ScaledSteps(display.ScaleX, display.ScaleY); }

SeatAnchor HandAnchor(const SeatRecord& seat) {
  return {static_cast<double>(seat.HandX), static_cast<double>(seat.HandY)};
}

TileSize SideTileSize(const TableDisplay& display, int side) {
  // An unknown side gives a zero size, which NextRiverPlace answers by leaving the cursor alone.
  if (side < 0 || side > 3) return {};
  return {static_cast<double>(display.TileWidth[static_cast<size_t>(side)]),
          static_cast<double>(display.TileHeight[static_cast<size_t>(side)])};
}

TilePlace HandSlotPlace(int side, int k, SeatAnchor hand, TileSize tile, const PlaceSteps& steps) {
  const double w = tile.width;
  TilePlace p{hand.x, hand.y, tile.width, tile.height, Stacking::Unchanged};
  switch (side) {
    case 0: p.left = hand.x + k * w; break;
    case 1:
      p.left = hand.x - steps.across * k;
      p.top = hand.y + k * w / 2;
      p.stacking = Stacking::Front;
      break;
    case 2: p.left = hand.x - k * w; break;
    case 3:
      // Counts from k + 1, so slot 0 is already one step off the anchor: with width 35 and across
      // 5 it lies 5 left and 17.5 up.
      p.left = hand.x - steps.across * (k + 1);
      p.top = hand.y - (k + 1) * w / 2;
      p.stacking = Stacking::Back;
      break;
    default: break;
  }
  return p;
}

TilePlace MeldPlace(int side, int m, SeatAnchor hand, TileSize tile, const PlaceSteps& steps) {
  const double w = tile.width, h = tile.height;
  TilePlace p{hand.x, hand.y, w, h, Stacking::Unchanged};
  switch (side) {
    case 0:
      // With width 45 and gap 2, place 2 starts 86 right of the anchor.
      p.left = hand.x + m * (w - steps.meldGap);
      p.stacking = Stacking::Front;
      break;
    case 1:
      p.left = hand.x - steps.across * m;
      p.top = hand.y + m * (h - steps.rise);
      p.stacking = Stacking::Front;
      break;
    case 2: p.left = hand.x - m * w; break;
    case 3:
      p.left = hand.x - steps.across * m - steps.inset;
      p.top = hand.y - m * (h - steps.rise);
      p.stacking = Stacking::Back;
      break;
    default: break;
  }
  return p;
}

TilePlace StackPlace(int side, int column, int height, SeatAnchor hand, TileSize tile, const PlaceSteps& steps) {
  TilePlace p = MeldPlace(side, column, hand, tile, steps);
  // Replaces MeldPlace's left, whose overlap is meldGap: with width 45 and a stack gap of 5,
  // column 2 starts at 80 instead of 86.
  if (side == 0) p.left = hand.x + column * (tile.width - steps.stackGap);
  p.top -= steps.lift * height;
  // The left seat's stacks lie under the tiles after them, the right seat's over them.
  p.stacking = side == 1 ? Stacking::Back : side == 3 ? Stacking::Front : Stacking::Unchanged;
  return p;
}

TilePlace RiverPlace(int side, RiverCursor at, TileSize tile) {
  const Stacking stacking = side == 0 || side == 3 ? Stacking::Back : Stacking::Front;
  return {static_cast<double>(at.x), static_cast<double>(at.y), tile.width, tile.height, stacking};
}

RiverCursor NextRiverPlace(int side, RiverCursor r, int w, int h, double sx, double sy) {
  // w is a divisor below, so zero must not get through.
  if (w <= 0 || h <= 0) return r;
  switch (side) {
    case 0:
      r.x = static_cast<int16_t>(r.x + w);
      // With w 36 and rowX 100, the eighth tile brings x to 388, and 288 / 36 = 8 starts a new
      // row.
      if ((r.x - r.rowX) / w == 8) {
        r.x = r.rowX;
        r.y = Nearest(r.y - h + 18 * sy);
      }
      break;
    case 1: {
      r.y = Nearest(r.y + h - 17 * sy);
      r.x = static_cast<int16_t>(r.x - 5);
      const int step = Nearest(h - 17 * sy);
      // A step of zero or less would make the division fail or count backwards; such a river never
      // starts a new row.
      if (step > 0 && (r.y - r.rowY) / step == 8) {
        r.y = r.rowY;
        // The 40 undoes eight shifts of 5, both unscaled, so they must change together. The rest
        // is the new row's offset: 43 to the right for w 48 at scale 1.
        r.x = Nearest(r.x + 40 + w - 5 * sx);
      }
      break;
    }
    case 2:
      r.x = static_cast<int16_t>(r.x - w);
      if ((r.rowX - r.x) / w == 8) {
        r.x = r.rowX;
        r.y = Nearest(r.y + h - 14 * sy);
      }
      break;
    case 3: {
      r.y = Nearest(r.y - h + 17 * sy);
      r.x = static_cast<int16_t>(r.x - 5);
      const int step = Nearest(h - 17 * sy);
      if (step > 0 && (r.rowY - r.y) / step == 8) {
        r.y = r.rowY;
        // Mirrors side 1: from a row start of 700, eight tiles reach 660, and 660 + 40 - 48 + 5
        // puts the next row at 657.
        r.x = Nearest(r.x + 40 - w + 5 * sx);
      }
      break;
    }
    default: break;
  }
  return r;
}

void MoveToPlace(forms::Image& img, const TilePlace& place, bool resize) {
  if (resize)
    img.Move(place.left, place.top, place.width, place.height);
  else
    img.Move(place.left, place.top);
}

// Raising or lowering acts on the order at that moment, so tiles must be stacked in the order they
// are laid.
void StackAsPlaced(forms::Image& img, const TilePlace& place) {
  if (place.stacking == Stacking::Front) img.ZOrder(forms::BringToFront);
  if (place.stacking == Stacking::Back) img.ZOrder(forms::SendToBack);
}
