/*
 * Redraws the local seat's tiles when it takes a chi or peng or makes a kong. The chi, peng and
 * full kong calls check the seat's slots, lay out three meld images at the meld size, switch to
 * the hand size, then let a close-up move rearrange the row and draw it; the single kong only
 * closes the row. The order matters: the layout finds its images through the slots as they stand
 * before the close-up, the drawing reads them after it. All of them share side 0's TileWidth and
 * TileHeight and leave these at the hand size, refused calls included.
 */
#include "table/own_melds.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_moves.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

enum class MeldKind { Chi, Peng, ExposedKong, ConcealedKong };


SeatRecord& Local(Client& client) { return client.table.SeatTable[0]; }

// Only the low byte is the tile code, so 0x0112 is drawn as 0x12. A code without a picture gives
// -1, which ShowTilePicture ignores, leaving the image as it was.
int16_t FacePicture(int16_t tile) { return PictureIndex(0, static_cast<TileCode>(tile & 0xFF)); }

// The seat's meld and row slots as they stand, checked once: the meld slots L - 2..L and the row,
// with `extra` slots past its end for the closing-up, must lie in the 18 slots.
bool SlotsInRange(const SeatRecord& s, int extra, const char* who) {
  const int l = s.LastMeldSlot, f = s.FirstConcealed, c = s.ConcealedCount;
  // With the row starting at slot 5 and holding 13 tiles, the last index is 17 and fits when extra
  // is 0; with extra 1 it would be 18 and the call is refused.
  if (l - 2 < 0 || l >= kSlots || f < 0 || c < 0 || f + c - 1 + extra >= kSlots) {
    qWarning("%s: meld slot %d, row %d with %d tiles do not fit the %d slots; ignored", who, l, f, c, kSlots);
    return false;
  }
  return true;
}

// Both ends are inclusive: a row starting at 4 with 10 tiles accepts 4..13. A reversed range is
// refused too, so callers must pass the lower slot first.
bool InRow(const SeatRecord& s, int first, int last, const char* who) {
  if (first < s.FirstConcealed || last > s.FirstConcealed + s.ConcealedCount - 1 || first > last) {
    qWarning("%s: slots %d..%d are not in the row %d..%d; ignored", who, first, last, s.FirstConcealed,
             s.FirstConcealed + s.ConcealedCount - 1);
    return false;
  }
  return true;
}

void SetMeldSize(Client& client) {
  TableDisplay& d = client.display;
  d.TileWidth[0] = Nearest(45 * static_cast<double>(d.ScaleX));
  d.TileHeight[0] = Nearest(60 * static_cast<double>(d.ScaleY));
}

// Must run before DrawCloseUp, which takes TileWidth[0] as the step between neighbouring hand
// tiles.
void SetHandSize(Client& client) {
  TableDisplay& d = client.display;
  d.TileWidth[0] = Nearest(48 * static_cast<double>(d.ScaleX));
  d.TileHeight[0] = Nearest(78 * static_cast<double>(d.ScaleY));
}

// Lays the meld slots L - 2..L out in the meld row, and a kong's fourth tile on the middle one.
void LayOutMeld(Client& client, MeldKind kind, const MeldTiles& tiles, int16_t fourth, const char* who) {
  SeatRecord& s = Local(client);
  const double sy = client.display.ScaleY;
  // The size has to be set before w and h are read below, since they give a kong's fourth tile its
  // size.
  SetMeldSize(client);
  const double w = client.display.TileWidth[0], h = client.display.TileHeight[0];
  const TileSize size = SideTileSize(client.display, 0);
  const int l = s.LastMeldSlot;
  for (int k = 0; k < 3; ++k) {
    const int slot = l - 2 + k;
    forms::Image* img = TileImage(client, s.Slots[slot].Image, who);
    if (!img) continue;
    // The local seat numbers its meld places two past the slot. The exposed kong's three tiles keep
    // the size they had in the hand.
    const TilePlace place = MeldPlace(0, slot + 2, HandAnchor(s), size, ScaledSteps(client.display));
    MoveToPlace(*img, place, kind != MeldKind::ExposedKong);
    int16_t picture = FacePicture(tiles[k]);
    // Both kongs take their face from tiles[2] alone. The concealed kong shows three backs here,
    // and its face appears only on the fourth tile.
    if (kind == MeldKind::ExposedKong) picture = FacePicture(tiles[2]);
    if (kind == MeldKind::ConcealedKong) picture = LyingBackPicture(0);
    ShowTilePicture(client, s.Slots[slot].Image, picture);
    // Slots are visited in rising order, so the last tile of a chi or peng ends up in front.
    if (kind == MeldKind::Chi || kind == MeldKind::Peng) img->ZOrder(forms::BringToFront);
  }
  if (kind != MeldKind::ExposedKong && kind != MeldKind::ConcealedKong) return;
  forms::Image* top = TileImage(client, fourth, who);
  forms::Image* middle = TileImage(client, s.Slots[l - 1].Image, who);
  if (!top || !middle) return;
  // Runs after the loop because it copies the middle tile's new left edge. At scale 1 the fourth
  // tile sits 18 pixels above HandY.
  top->Move(middle->Left(), s.HandY - 18 * sy, w, h);
  ShowTilePicture(client, fourth, FacePicture(tiles[2]));
  top->ZOrder(forms::BringToFront);
}

// Draws a closed-up row: each shifted tile moves along the row by hand tiles, each placed one goes
// to its slot's place.
void DrawCloseUp(Client& client, const CloseUp& up, const char* who) {
  // Shifts name images and move them relative to where they are now: a shift of 2 at scale 1 adds
  // 96 pixels. Placed entries name slots, so they pick up whatever image the close-up has put
  // there.
  for (const RowShift& shift : up.shifts)
    if (forms::Image* img = TileImage(client, shift.image, who))
      img->SetLeft(img->Left() + shift.by * client.display.TileWidth[0]);
  const SeatRecord& s = Local(client);
  const TileSize size = SideTileSize(client.display, 0);
  for (const int i : up.placed)
    if (forms::Image* img = TileImage(client, s.Slots[static_cast<size_t>(i)].Image, who))
      MoveToPlace(*img, HandSlotPlace(0, i, HandAnchor(s), size, ScaledSteps(client.display)), true);
}

}  // namespace

void ShowOwnChi(Client& client, int16_t slotA, int16_t slotB, const MeldTiles& tiles) {
  const char* who = "ShowOwnChi";
  SeatRecord& s = Local(client);
  // One spare slot past the row is required here and for the peng, but not for the kongs. Equal
  // slots are refused because a chi uses two different tiles of the row.
  if (!SlotsInRange(s, 1, who) || !InRow(s, slotA, slotB, who) || slotA == slotB) return SetHandSize(client);
  LayOutMeld(client, MeldKind::Chi, tiles, -1, who);
  SetHandSize(client);
  DrawCloseUp(client, CloseUpOwnChi(s, slotA, slotB), who);
}

void ShowOwnPeng(Client& client, const MeldTiles& tiles) {
  const char* who = "ShowOwnPeng";
  SeatRecord& s = Local(client);
  if (!SlotsInRange(s, 1, who)) return SetHandSize(client);
  const TileCode tile = static_cast<TileCode>(tiles[0] & 0xFF);
  // The pair is looked up before anything is drawn, so a failed search leaves the images
  // untouched.
  const int pair = PairSlotOf(s, tile);
  if (pair < 0) {
    qWarning("ShowOwnPeng: the row holds no pair of tile %d; the table is left as it is", tile);
    return SetHandSize(client);
  }
  LayOutMeld(client, MeldKind::Peng, tiles, -1, who);
  SetHandSize(client);
  DrawCloseUp(client, CloseUpOwnPeng(s, pair), who);
}

void ShowOwnExposedKong(Client& client, int16_t slot, const MeldTiles& tiles) {
  const char* who = "ShowOwnExposedKong";
  SeatRecord& s = Local(client);
  if (!SlotsInRange(s, 0, who) || !InRow(s, slot, slot + 2, who)) return SetHandSize(client);
  // The fourth tile is the table's last tile image, not one from the row; only the three slots
  // from `slot` on must be in the row.
  LayOutMeld(client, MeldKind::ExposedKong, tiles, client.table.LastTileImage, who);
  SetHandSize(client);
  DrawCloseUp(client, CloseUpOwnExposedKong(s, slot), who);
}

void ShowOwnConcealedKong(Client& client, int16_t slot, const MeldTiles& tiles) {
  const char* who = "ShowOwnConcealedKong";
  SeatRecord& s = Local(client);
  if (!SlotsInRange(s, 0, who) || !InRow(s, slot, slot + 3, who)) return SetHandSize(client);
  // All four tiles come from the row. The fourth image is read here, before the close-up
  // rearranges the slots.
  LayOutMeld(client, MeldKind::ConcealedKong, tiles, s.Slots[slot + 3].Image, who);
  SetHandSize(client);
  DrawCloseUp(client, CloseUpOwnConcealedKong(client.table, slot), who);
}

bool ShowOwnSingleKong(Client& client, int16_t slot) {
  const char* who = "ShowOwnSingleKong";
  SeatRecord& s = Local(client);
  // Set first so that the refused path leaves the hand size as well. False also covers meld slots
  // that do not fit.
  SetHandSize(client);
  if (!SlotsInRange(s, 0, who) || !InRow(s, slot, slot, who)) return false;
  DrawCloseUp(client, CloseUpOwnSingleKong(client.table, slot), who);
  return true;
}
