/*
 * Collects the other seats' tiles from reveal messages and lays the hands out when the last one is
 * in. RevealHand writes each tile to RevealedTiles and to the seat's slots and counts
 * ConcealedCount down; once sides 1 to 3 are all at 0, it calls LayOutHands. By then the number of
 * tiles comes from TurnedUp, which counts the filled rows of RevealedTiles, so rows left over from
 * an earlier hand would be counted too.
 */
#include "results/hand_reveal.h"

#include <QtGlobal>

#include "core/tiles.h"
#include "state/client.h"
#include "table/hand_sorting.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_model.h"

namespace {

// The reveal's tile sizes by side, design pixels.
constexpr int kRevealSize[4][2] = {{48, 60}, {45, 35}, {36, 39}, {45, 35}};
// Rows of RevealedTiles the reveal searches for the first empty one.
constexpr int kSearchedRows = 14;

// The tiles of a side turned up so far.
int TurnedUp(const Client& c, int side) {
  // A 0 marks an empty row. Sides 1 to 3 use columns 0 to 2, so side 0 must not be passed.
  for (int n = 0; n < kSearchedRows; ++n)
    if (c.results.RevealedTiles[size_t(n)][size_t(side - 1)] == 0) return n;
  return kSearchedRows;
}

forms::Image* TileImage(Client& c, int image) {
  MainForm* f = c.display.form;
  if (!f || image < 0 || image >= kTileImages) return nullptr;
  return &f->MJ_Image(image);
}

void ShowFace(Client& c, int image, int view, TileCode tile) {
  if (image < 0 || !IsTileCode(tile)) return;
  ShowTilePicture(c, int16_t(image), PictureIndex(view, tile));
}

void LayOutHands(Client& c) {
  TableModel& t = c.table;
  TableDisplay& d = c.display;
  SeatRecord& local = t.SeatTable[0];
  if (!c.connection.WatchMode) {
    for (int slot = local.FirstConcealed; slot < local.FirstConcealed + local.ConcealedCount && slot < kSlots; ++slot)
      ShowFace(c, local.Slots[size_t(slot)].Image, 0, local.Slots[size_t(slot)].Tile);
  } else {
    SortHandRow(c, 0, local.ConcealedCount);
    for (int slot = local.FirstConcealed; slot < local.FirstConcealed + local.ConcealedCount && slot < kSlots; ++slot)
      if (forms::Image* img = TileImage(c, local.Slots[size_t(slot)].Image)) {
        img->SetWidth(d.TileWidth[0]);
        img->SetHeight(d.TileHeight[0]);
      }
  }
  for (int s = 1; s <= 3; ++s) {
    SeatRecord& seat = t.SeatTable[size_t(s)];
    const int count = TurnedUp(c, s);
    const int last = seat.FirstConcealed + count - 1;
    // A side with no tile turned up has no row to lay out.
    if (count == 0 || last >= kSlots || seat.FirstConcealed < 0) continue;
    ShowFace(c, seat.Slots[size_t(last)].Image, s, seat.Slots[size_t(last)].Tile);
    SortHandRow(c, s, count - 1);
    for (int slot = seat.FirstConcealed; slot <= last; ++slot) {
      forms::Image* img = TileImage(c, seat.Slots[size_t(slot)].Image);
      if (!img) continue;
      if (s == 1) img->SetTop(img->Top() + 20 * d.ScaleY);
      if (s == 3) img->Move(img->Left() - 5 * d.ScaleX, img->Top() - 10 * d.ScaleY);
      img->SetWidth(d.TileWidth[size_t(s)]);
      img->SetHeight(d.TileHeight[size_t(s)]);
    }
    // A hand completed by a discard is one tile short: 13 concealed tiles leave (13 - 2) % 3 = 2,
    // so the discard is placed beside them, while 14 leave 0 and already hold the winning tile.
    if (s != c.results.WinnerSide || (count - 2) % 3 == 0) continue;
    forms::Image* discard = TileImage(c, t.LastTileImage);
    forms::Image* lastTile = TileImage(c, seat.Slots[size_t(last)].Image);
    if (!discard || !lastTile || !IsTileCode(t.LastDiscardTile)) continue;
    ShowFace(c, t.LastTileImage, s, t.LastDiscardTile);
    discard->SetWidth(d.TileWidth[size_t(s)]);
    discard->SetHeight(d.TileHeight[size_t(s)]);
    if (s == 1) {
      // At scale 1 the 35-high discard starts 22 below the last tile's top, so the two overlap by
      // 13 and the discard lies in front. On side 3 it starts 22 above and goes behind.
      discard->Move(lastTile->Left() - 5 * d.ScaleX, lastTile->Top() + d.TileHeight[1] - 13 * d.ScaleY);
      discard->ZOrder(forms::BringToFront);
    } else if (s == 2) {
      // This row runs leftwards from HandX: with FirstConcealed 3, 10 tiles, width 36 and scale 1
      // the discard lands at HandX - 473.
      discard->Move(seat.HandX - (seat.FirstConcealed + count) * d.TileWidth[2] - 5 * d.ScaleX, seat.HandY);
    } else {
      discard->Move(lastTile->Left() - 5 * d.ScaleX, lastTile->Top() - d.TileHeight[3] + 13 * d.ScaleY);
      discard->ZOrder(forms::SendToBack);
    }
  }
}

}  // namespace

void RevealHand(Client& c, uint8_t seatBit, const std::array<int16_t, 4>& params) {
  TableModel& t = c.table;
  TableDisplay& d = c.display;
  // The sizes are set before any check, so even a message for side 0, which turns up nothing,
  // updates them for the layout.
  for (int s = 0; s < 4; ++s) {
    d.TileWidth[size_t(s)] = int16_t(qRound(kRevealSize[s][0] * d.ScaleX));
    d.TileHeight[size_t(s)] = int16_t(qRound(kRevealSize[s][1] * d.ScaleY));
  }
  if (!IsSeatBit(seatBit)) {
    qWarning("RevealHand: seat bit %u ignored", unsigned(seatBit));
    return;
  }
  const int side = RelativeSide(t, seatBit);
  if (side == 0) return;
  SeatRecord& seat = t.SeatTable[size_t(side)];
  int n = TurnedUp(c, side);
  // The last message may need fewer than four words: 13 tiles come as 4, 4, 4 and 1, the last one
  // read from params[3] alone.
  for (int k = 0; k < 4 && seat.ConcealedCount > 0; ++k) {
    const TileCode tile = TileCode(params[size_t(3 - k)] & 0xFF);
    const int slot = seat.FirstConcealed + n;
    if (n >= kSlots || slot < 0 || slot >= kSlots) {
      qWarning("RevealHand: row %d of side %d lies outside the hand", n, side);
      break;
    }
    // Counted down before the code is checked, because the layout waits for zero.
    --seat.ConcealedCount;
    // A word that names no tile takes its place in the count but is not turned up.
    if (!IsTileCode(tile)) {
      qWarning("RevealHand: word %d is no tile code", int(tile));
      continue;
    }
    c.results.RevealedTiles[size_t(n)][size_t(side - 1)] = tile;
    seat.Slots[size_t(slot)].Tile = tile;
    ++n;
  }
  for (int s = 1; s <= 3; ++s)
    if (t.SeatTable[size_t(s)].ConcealedCount != 0) return;
  LayOutHands(c);
}
