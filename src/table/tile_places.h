#pragma once
// Where a seat's tiles stand on the table picture: pure functions of the side, the slot, the seat's
// anchor, the tile size and the fixed steps between tiles. The play, watch and restore paths all
// take their places from here, so a change of a place is one edit.

#include <cstdint>

namespace forms {
class Image;
}
struct SeatRecord;
struct TableDisplay;

// How a placed tile is stacked against the tiles already there.
enum class Stacking { Unchanged, Front, Back };

struct TilePlace {
  double left = 0, top = 0, width = 0, height = 0;
  Stacking stacking = Stacking::Unchanged;
  bool operator==(const TilePlace&) const = default;
};

// A seat's hand anchor (HandX, HandY) and the size of the tile being placed.
struct SeatAnchor {
  double x = 0, y = 0;
};
struct TileSize {
  double width = 0, height = 0;
};

// The seat's HandX, HandY, and the side's current TileWidth, TileHeight.
SeatAnchor HandAnchor(const SeatRecord& seat);
TileSize SideTileSize(const TableDisplay& display, int side);

// The fixed steps between a seat's tiles. Play and watch scale them with the table; the restored
// table lays its tiles out in screen pixels, so it takes them unscaled.
struct PlaceSteps {
  double across;    // a side seat's tiles step this far sideways per slot (5 px)
  double rise;      // a side seat's lying tiles overlap this much down the screen (17 px)
  double inset;     // the right seat's melds start this far in (10 px)
  double meldGap;   // the bottom seat's meld tiles overlap this much (2 px)
  double stackGap;  // the bottom seat's kong stacks overlap this much
  double lift;      // a stacked tile lies this far above the one below it (18 px)
};
// Play and watch: every step scaled; the bottom seat's stacks overlap by 5 px, not its melds' 2.
PlaceSteps ScaledSteps(double scaleX, double scaleY);
// The restored table: every step in screen pixels.
PlaceSteps PixelSteps();
PlaceSteps ScaledSteps(const TableDisplay& display);

// Slot k of a side's concealed row; tile.width is the standing tile's width, which also sets the
// side seats' step down the screen (half of it).
TilePlace HandSlotPlace(int side, int k, SeatAnchor hand, TileSize tile, const PlaceSteps& steps);
// A lying meld tile at meld place m of the side.
TilePlace MeldPlace(int side, int m, SeatAnchor hand, TileSize tile, const PlaceSteps& steps);
// A single-tile kong stack tile: `column` the stack's place beside the others, `height` the tiles
// already in it. The stacking is the one after the tile was first brought to the front.
TilePlace StackPlace(int side, int column, int height, SeatAnchor hand, TileSize tile, const PlaceSteps& steps);

// The place of a side's next river tile and where its first row starts.
struct RiverCursor {
  int16_t x = 0, y = 0, rowX = 0, rowY = 0;
  bool operator==(const RiverCursor&) const = default;
};
// The river tile at the cursor, at the river size.
TilePlace RiverPlace(int side, RiverCursor at, TileSize tile);
// The cursor past the tile just placed: rows of eight, each side growing its own way. w and h are
// the side's river tile size in whole pixels; the cursor is unchanged when either is not positive.
RiverCursor NextRiverPlace(int side, RiverCursor at, int w, int h, double scaleX, double scaleY);

// Moves the image to the place (its size too when `resize`), and restacks it as the place says.
void MoveToPlace(forms::Image& img, const TilePlace& place, bool resize);
void StackAsPlaced(forms::Image& img, const TilePlace& place);
