/*
 * Carries out one deal or draw in a fixed order: the waiting discard goes to its river, DealTiles
 * changes the table record, and then the images it names are placed and painted. A refused move
 * ends the handler after the river step, before a hand image is touched. The local seat's tiles
 * show their faces and the other seats' their backs. SortHandRow orders the local row when the
 * first hand is complete, and its older tiles when a replacement comes from the back of the wall.
 */
#include "table/deal_display.h"

#include <QtGlobal>

#include "core/general_helpers.h"
#include "net/lobby_calls.h"
#include "platform/clock.h"
#include "state/client.h"
#include "table/discard_display.h"
#include "table/hand_sorting.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/river_grid.h"
#include "table/table_moves.h"
#include "table/tile_places.h"
#include "table/tile_drawing.h"

using forms::BringToFront;
using forms::SendToBack;

namespace {

// Settles the waiting discard before the new tiles appear. Nothing happens while no image waits
// (-1) or when a kong took it. A single draw first pauses 0.4 s with the discard still in the
// middle; a deal of four does not pause.
void PlaceInRiver(Client& client, uint8_t seatBit, uint8_t count) {
  TableModel& t = client.table;
  if (t.SkipRiverPlacement != 0 || t.LastTileImage < 0) return;
  if (count == 1) platform::SleepSeconds(client.clock(), 0.4f);
  const int s = t.LastDiscardSide;
  // The local seat's discard waits until the seat after it (on side 3) draws: until then a claim
  // may still take it.
  const bool waits = s == 0 && seatBit != t.SeatTable[3].SeatBit;
  if (!waits && s <= 3) {
    if (PlaceRiverTile(client, s, t.LastTileImage)) client.loop.BlinkCount = 3;
  }
  if (forms::Image* indicator = TileImage(client, client.hand.IndicatorWallPos, "PlaceDiscardAndDeal"))
    indicator->ZOrder(BringToFront);
}

}  // namespace

void PlaceDiscardAndDeal(Client& client, uint8_t seatBit, uint8_t count, const std::array<int16_t, 4>& tiles) {
  TableModel& t = client.table;
  if (!IsSeatBit(seatBit) || (count != 1 && count != 4)) {
    qWarning("PlaceDiscardAndDeal: seat bit %d, count %d; ignored", seatBit, count);
    return;
  }
  if (!client.display.form) {
    qWarning("PlaceDiscardAndDeal: no table window");
    return;
  }
  MainForm& f = *client.display.form;
  PlaceInRiver(client, seatBit, count);

  // The skip holds for one deal or draw. It is cleared after PlaceInRiver has read it and before
  // DealTiles can refuse, so a refused command does not carry it over to the next one.
  t.SkipRiverPlacement = 0;
  const int side = RelativeSide(t, seatBit);
  SetTileSizes(client, TileUse::Hand);
  SeatRecord& s = t.SeatTable[side];
  const DealMove move = DealTiles(t, side, count, tiles, DealRule::WholeOrNone);
  if (!move.done) {
    qWarning("PlaceDiscardAndDeal: %d more tiles for side %d (row %d, %d tiles, wall %d/%d); ignored", count, side,
             s.FirstConcealed, s.ConcealedCount, t.WallFront, t.WallBack);
    return;
  }
  // Has to follow DealTiles: the indicator takes its place from WallBack, which a tile taken from
  // the back changes.
  if (move.fromBack) ShowIndicatorTile(client);

  const double sx = client.display.ScaleX, sy = client.display.ScaleY;
  const double w = client.display.TileWidth[side];
  const TileSize size = SideTileSize(client.display, side);
  const PlaceSteps steps = ScaledSteps(client.display);
  const bool wild_known = t.WildTile > 0;
  const bool draw = move.draw, from_back = move.fromBack;

  if (side == 0 && draw && wild_known) {
    // Closes up the tile drawn last time and lowers a raised one.
    for (int i = s.FirstConcealed; i < s.FirstConcealed + move.previous; ++i)
      if (forms::Image* img = TileImage(client, s.Slots[i].Image, "PlaceDiscardAndDeal"))
        MoveToPlace(*img, HandSlotPlace(0, i, HandAnchor(s), size, steps), false);
    // Only the move.previous older tiles are sorted, so the tile just drawn keeps its place apart
    // from them.
    if (from_back) SortHandRow(client, 0, move.previous);
  }

  for (int n = 0; n < move.count; ++n) {
    const DealtTile& dealt = move.tiles[static_cast<size_t>(n)];
    const int image = dealt.image, k = dealt.slot;
    if (!f.MJ_Image.Exists(image)) {
      // The pointers are in range, so a missing wall image is the table's own fault, not the server's.
      qWarning("PlaceDiscardAndDeal: wall image %d does not exist; back to the lobby", image);
      RestoreLobbyAndEnd(client);
      return;
    }
    forms::Image& img = f.MJ_Image(image);
    const TilePlace place = HandSlotPlace(side, k, HandAnchor(s), size, steps);
    if (side == 0) {
      const TileCode code = s.Slots[k].Tile;
      if (!IsTileCode(code)) qWarning("PlaceDiscardAndDeal: tile %d has no picture", code);
      ShowTilePicture(client, static_cast<int16_t>(image), PictureIndex(4, code));
      MoveToPlace(img, place, true);
      // The gap is half a tile: with a width of 36 the drawn tile moves 18 to the right.
      if (draw && (from_back || wild_known)) img.SetLeft(img.Left() + w / 2);
      continue;
    }
    MoveToPlace(img, place, true);
    // A drawn tile lies a little apart, and so does a dealer's fourteenth before the wild tile.
    if (draw && (from_back || wild_known || s.ConcealedCount == 14)) {
      switch (side) {
        case 1: img.SetTop(img.Top() + 10 * sy); break;
        case 2: img.SetLeft(img.Left() - 10 * sx); break;
        case 3: img.SetTop(img.Top() - 10 * sy); break;
      }
    }
    ShowTilePicture(client, static_cast<int16_t>(image), StandingBackPicture(side));
    StackAsPlaced(img, place);
  }

  // The dealt hand is complete: it turns face down for a moment, then shows sorted.
  if (side == 0 && draw && t.WildTile < 0 &&
      (s.ConcealedCount == 14 || (s.ConcealedCount == 13 && s.IsDealer == 0))) {
    // Three deals of four and one draw make 13, which completes a hand other than the dealer's; a
    // dealer with 13 still waits for the fourteenth.
    for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount; ++i)
      ShowTilePicture(client, s.Slots[i].Image, StandingBackPicture(0));
    platform::SleepSeconds(client.clock(), 1.0f);
    // While no wild tile is named, SortHandRow repaints every slot and not just the changed ones.
    // That matters here, because each slot shows a back at this point.
    SortHandRow(client, 0, s.ConcealedCount);
  }

  if (side == 1) {
    // Rows 4 to 7 hold the wild-tile kongs; the local seat's are raised again because side 1's
    // tiles, placed just before, may lie over them.
    for (int j = 0; j < t.SeatTable[0].WildKongs && j < 4; ++j)
      if (forms::Image* img = TileImage(client, t.SpecialKongStacks[4 + j][0], "PlaceDiscardAndDeal"))
        img->ZOrder(BringToFront);
  }
}
