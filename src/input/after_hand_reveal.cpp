/*
 * Turns up one pressed tile at a time once a hand has a winner. RevealHiddenTile tries the hidden
 * kongs first and the named wall positions second, so a press is used by one of them at most. For
 * a wall tile, DropIntoGap shifts the neighbours while the pressed image is still in its place;
 * then the image gets its face and goes to the row. A used entry is overwritten with kTurnedUp in
 * the client's state, which later drops read.
 */
#include "input/after_hand_reveal.h"

#include <QtDebug>

#include "core/tiles.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"

namespace {

constexpr int16_t kTurnedUp = -1;
constexpr int kWallSideOfBack = 2;  // the far wall, whose drops go behind the tiles in front

forms::Image* WallImage(Client& c, int image) {
  MainForm* f = c.display.form;
  if (!f || image < 0 || image >= kTileImages) return nullptr;
  return f->MJ_Image.Find(image);
}

// Image a takes the place image b has now; false (and nothing moved) when either is no image.
bool MoveInto(Client& c, int a, int b) {
  forms::Image* from = WallImage(c, a);
  forms::Image* to = WallImage(c, b);
  if (!from || !to) {
    qWarning("after-hand reveal: wall image %d or %d out of range; step skipped", a, b);
    return false;
  }
  from->Move(to->Left(), to->Top());
  return true;
}

// The side comes from `place`, the position being filled, not from the image number: place 70
// gives 70 / 34 = 2 and goes to the back, place 67 gives 1 and stays.
void ToBackOnFarSide(Client& c, int image, int place) {
  if (place / 34 != kWallSideOfBack) return;
  if (forms::Image* img = WallImage(c, image)) img->ZOrder(forms::SendToBack);
}

bool TurnUpHiddenKong(Client& c, int16_t p) {
  ResultsState& r = c.results;
  const int count = std::min<int>(r.HiddenKongCount, static_cast<int>(r.HiddenKongs.size()));
  for (int i = 0; i < count; ++i) {
    HiddenKong& kong = r.HiddenKongs[static_cast<size_t>(i)];
    if (kong.Image != p) continue;
    const int16_t picture = PictureIndex(kong.Side, kong.Tile);
    if (picture >= 0 && WallImage(c, p)) ShowTilePicture(c, p, picture);
    kong.Image = kTurnedUp;
    // The press counts as used even when no picture could be shown, so the wall positions are not
    // searched.
    return true;
  }
  return false;
}

// The tiles that lay on named position i (image p) drop into its gap.
void DropIntoGap(Client& c, int i, int p) {
  const HandState& d = c.hand;
  const int back = c.table.WallBack;
  const int indicator = d.IndicatorWallPos;
  if (i == 0) {
    if (MoveInto(c, indicator, back) && back % 2 == 1) ToBackOnFarSide(c, indicator, back);
    return;
  }
  if (i == 1) {
    if (back % 2 == 1) return;
    if (d.WallRevealPositions[0] != kTurnedUp) {
      // The indicator must take the place of `back` before `back` leaves it; the other way round
      // both would end up at p.
      if (MoveInto(c, indicator, back) && MoveInto(c, back, p)) ToBackOnFarSide(c, back, back);
    } else if (MoveInto(c, indicator, p)) {
      ToBackOnFarSide(c, indicator, p);
    }
    return;
  }
  // Only an odd p can have a tile dropping onto it: for p = 71, image 70 moves into 71's place.
  if (p % 2 == 1 && p != c.table.WallFront && d.WallRevealPositions[static_cast<size_t>(i - 1)] != kTurnedUp) {
    const int upper = (p + kTileImages - 1) % kTileImages;
    if (MoveInto(c, upper, p)) ToBackOnFarSide(c, upper, p);
  }
}

}  // namespace

void RevealHiddenTile(Client& c, int16_t p) {
  if (c.results.WinnerSide < 0 || c.results.WinnerSide > 3) return;
  if (c.results.HiddenKongCount > 0 && TurnUpHiddenKong(c, p)) return;
  HandState& d = c.hand;
  const int count = std::min<int>(d.WallRevealCount, static_cast<int>(d.WallRevealPositions.size()));
  int i = 0;
  while (i < count && d.WallRevealPositions[static_cast<size_t>(i)] != p) ++i;
  if (i == count) return;
  forms::Image* img = WallImage(c, p);
  if (!img) {
    qWarning("after-hand reveal: wall image %d out of range", p);
    return;
  }
  // Must run before img moves, because MoveInto reads the gap from img's current position.
  DropIntoGap(c, i, p);
  const int16_t picture = PictureIndex(0, d.WallRevealTiles[static_cast<size_t>(i)]);
  if (picture >= 0) ShowTilePicture(c, p, picture);
  const double sx = c.display.ScaleX;
  const double sy = c.display.ScaleY;
  // The slot in the row follows the index in the list, not the order of presses: i = 3 lands at
  // 400 + 135 = 535 before scaling.
  img->Move((400 + 45 * i) * sx, 340 * sy, 45 * sx, 60 * sy);
  d.WallRevealPositions[static_cast<size_t>(i)] = kTurnedUp;
}
