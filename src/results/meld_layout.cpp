/*
 * Moves a claimed meld into a seat's meld slots and lays out its pictures. The local seat, side 0,
 * is drawn by the ShowOwn routines and then counted with CountMeld. For the other seats
 * MeldChiPeng or MeldKong changes the table first and reports the slots, and the pictures are
 * placed from that report. A meld without room is logged and skipped.
 */
#include "results/meld_layout.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/own_melds.h"
#include "table/resource_pictures.h"
#include "table/table_moves.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

HandSlot& SlotAt(SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)]; }

// The seat's next meld (L - 2..L, L + 3 after it) and `taken` row tiles lie in the 18 slots.
bool MeldFitsOrWarn(const SeatRecord& s, int taken, int side, const char* who) {
  if (MeldFits(s, taken)) return true;
  qWarning("%s: side %d with meld slot %d and %d tiles from slot %d has no room for the meld; skipped", who, side,
           s.LastMeldSlot, s.ConcealedCount, s.FirstConcealed);
  return false;
}

// Where another seat's meld tile of slot s lies (meld place s + 1), and its stacking; the local
// seat's melds are laid out by its own routines.
void PlaceOtherMeldTile(Client& c, int side, int slot, const char* who) {
  if (side < 1 || side > 3) return;
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  forms::Image* img = TileImage(c, SlotAt(s, slot).Image, who);
  if (!img) return;
  const TilePlace place =
      MeldPlace(side, slot + 1, HandAnchor(s), SideTileSize(c.display, side), ScaledSteps(c.display));
  MoveToPlace(*img, place, true);
  StackAsPlaced(*img, place);
}

// Takes the size from the display's entry for the side; a tile without an image is passed over.
void SetMeldSize(Client& c, int side, int image, const char* who) {
  if (forms::Image* img = TileImage(c, image, who)) {
    img->SetWidth(c.display.TileWidth[static_cast<size_t>(side)]);
    img->SetHeight(c.display.TileHeight[static_cast<size_t>(side)]);
  }
}

}  // namespace

void PlaceChiPengMeld(Client& c, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  const char* who = "PlaceChiPengMeld";
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  if (side == 0) {
    // Only two tiles leave the own hand for a chi or peng, as the third is the claimed one;
    // CountMeld gets the same 2.
    if (!MeldFitsOrWarn(s, 2, side, who)) return;
    if (action == ActionChi)
      ShowOwnChi(c, c.input.ChiSlots[0], c.input.ChiSlots[1], tiles);
    else
      ShowOwnPeng(c, tiles);
    CountMeld(s, 2);
    return;
  }
  const MeldMove move = MeldChiPeng(c.table, side, action, tiles);
  if (!move.done) {
    // The move has already been refused here, so the check is called just for its warning and its
    // result is not used.
    MeldFitsOrWarn(s, 3, side, who);
    return;
  }
  for (int k = 0; k < 3; ++k) {
    // The meld ends at move.meld: with 5, tiles 0, 1 and 2 go to slots 3, 4 and 5.
    const int slot = move.meld - 2 + k;
    ShowTilePicture(c, SlotAt(s, slot).Image, PictureIndex(side, tiles[static_cast<size_t>(k)]));
    PlaceOtherMeldTile(c, side, slot, who);
  }

  // The tile at the row's end is set a little apart from its neighbour. The side seats shift it by
  // 5 scaled pixels and 0.65 of a tile width, down for side 1 and up for side 3. Side 2 measures
  // from HandX instead: with end 13 the tile's left is 14.3 tile widths before it.
  const int end = move.rowEnd;
  forms::Image* moved = TileImage(c, SlotAt(s, end).Image, who);
  forms::Image* before = TileImage(c, SlotAt(s, end - 1).Image, who);
  if (!moved || !before) return;
  const double sx = c.display.ScaleX;
  switch (side) {
    case 1: moved->Move(before->Left() - 5 * sx, before->Top() + 0.65 * c.display.TileWidth[1]); break;
    case 2: moved->SetLeft(s.HandX - (end + 1.3) * c.display.TileWidth[2]); break;
    case 3: moved->Move(before->Left() - 5 * sx, before->Top() - 0.65 * c.display.TileWidth[3]); break;
    default: break;
  }
}

void PlaceKongMeld(Client& c, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  const char* who = "PlaceKongMeld";
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  const bool concealed = action == ActionConcealedKong;
  // A concealed kong uses four hand tiles, an exposed one three. The check comes before any
  // change, so a kong without room leaves the seat's record as it was.
  if (!MeldFitsOrWarn(s, concealed ? 4 : 3, side, who)) return;
  if (side == 0) {
    ExpectReplacementDraw(c.table);
    // Read before CountMeld, while LastMeldSlot still names the last slot of the meld being laid.
    const int l = s.LastMeldSlot;
    for (int k = 0; k < 3; ++k) SetMeldSize(c, side, SlotAt(s, l - 2 + k).Image, who);
    if (concealed)
      ShowOwnConcealedKong(c, c.input.KongSlots[0], tiles);
    else
      ShowOwnExposedKong(c, c.input.KongSlots[0], tiles);
    CountMeld(s, concealed ? 4 : 3);
    return;
  }
  const MeldMove move = MeldKong(c.table, side, concealed);
  const int l = move.meld;
  const int16_t fourth = move.fourth;
  if (concealed) {
    ResultsState& r = c.results;
    // A full HiddenKongs only loses the note of this kong; the tiles are still laid out below.
    if (r.HiddenKongCount >= r.HiddenKongs.size())
      qWarning("%s: more than %zu hidden kongs in one hand; this one is not kept", who, r.HiddenKongs.size());
    else
      r.HiddenKongs[r.HiddenKongCount++] = HiddenKong{fourth, tiles[2], static_cast<int16_t>(side)};
  }
  if (forms::Image* img = TileImage(c, fourth, who)) img->ZOrder(forms::BringToFront);
  for (int k = 0; k < 3; ++k) SetMeldSize(c, side, SlotAt(s, l - 2 + k).Image, who);
  SetMeldSize(c, side, fourth, who);
  for (int k = 0; k < 3; ++k) {
    const int slot = l - 2 + k;
    PlaceOtherMeldTile(c, side, slot, who);
    ShowTilePicture(c, SlotAt(s, slot).Image,
                    concealed ? LyingBackPicture(side) : PictureIndex(side, tiles[static_cast<size_t>(k)]));
  }
  // The fourth tile lies over the middle one, slot l - 1, raised by 18 scaled pixels: 27 at a
  // ScaleY of 1.5. Side 2 takes the height from HandY instead of from the middle tile.
  forms::Image* top = TileImage(c, fourth, who);
  forms::Image* middle = TileImage(c, SlotAt(s, l - 1).Image, who);
  if (top && middle) {
    const double sy = c.display.ScaleY;
    top->Move(middle->Left(), side == 2 ? s.HandY - 18 * sy : middle->Top() - 18 * sy);
    // Raised again because placing the three lower tiles has restacked them since the first time.
    if (side != 2) top->ZOrder(forms::BringToFront);
    ShowTilePicture(c, fourth, concealed ? LyingBackPicture(side) : PictureIndex(side, tiles[2]));
  }
}
