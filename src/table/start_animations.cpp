/*
 * Plays the animations that open a hand: the seat-wind draw, the compass, the building of the wall
 * and the dice. They borrow the table's own controls, so the wind draw uses tile images 0-3 and
 * hides them again, and the wall later shows all the tile images. Each SleepSeconds pause follows
 * a PaintTable call, without which the new picture might not be on the screen while the pause
 * lasts. The wall step also resets state for the hand, and does so even when there is no window.
 */
#include "table/start_animations.h"

#include <QtDebug>
#include <algorithm>

#include "core/general_helpers.h"
#include "net/lobby_calls.h"
#include "sound/sound_engine.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/tile_drawing.h"

namespace {

// PictureIndex value.
constexpr int16_t kNorthUpright = 147;  // East 144, South 145, West 146

// The table is painted now, so that what a blocking pause holds on the screen is seen.
void PaintTable(Client& c) {
  if (MainForm* f = c.display.form) f->repaint();
}

// The picture id travels with the image. A source without a picture leaves the target as it was.
void CopyPicture(forms::Image& from, forms::Image& to) {
  if (const QImage* picture = from.Picture()) to.SetPicture(*picture, from.PictureId());
}

void ShowDieFace(MainForm& f, int die, int16_t value) {
  // Out-of-range values are clamped, 0 to 1 and 9 to 6, because value - 1 picks one of the six
  // faces at the start of SZ_Image.
  if (value < 1 || value > 6) {
    qWarning("ShowDiceRoll: die value %d outside 1-6", value);
    value = std::clamp<int16_t>(value, 1, 6);
  }
  CopyPicture(f.SZ_Image(value - 1), f.Sai_Image(die));
}

void RollDice(Client& c, MainForm& f) {
  platform::Random& random = c.platform.random;
  // The loop bound is inclusive, so a roll has 21 to 25 frames. Entries 6-15 of SZ_Image are the
  // rolling frames, after the six faces.
  const int frames = 20 + random.Below(5);
  for (int i = 0; i <= frames; ++i) {
    for (int die = 0; die < 2; ++die) CopyPicture(f.SZ_Image(6 + random.Below(10)), f.Sai_Image(die));
    platform::WaitSeconds(c.clock(), 0.002f);
  }
}

}  // namespace

void ShowSeatWindDraw(Client& c, uint8_t seatIndex) {
  if (seatIndex > 3) {
    qWarning("ShowSeatWindDraw: seat index %u outside 0-3", seatIndex);
    return;
  }
  MainForm* form = c.display.form;
  if (!form) return;
  MainForm& f = *form;
  PlayEffect(c, SoundDeal);
  const double W = f.Pic1->Width(), H = f.Pic1->Height();
  const double w = c.display.TileWidth[0], h = c.display.TileHeight[0];
  for (int i = 0; i < 4; ++i) {
    forms::Image* tile = TileImage(c, i, "ShowSeatWindDraw");
    if (!tile) return;
    // Centres four touching tiles on the table: with W 1000 and w 48 they start at 404, 452, 500
    // and 548. Their bottom edge lies on the middle line.
    tile->Move(W / 2 - 2 * w + i * w, Nearest(H / 2 - h), w, h);
    ShowTilePicture(c, static_cast<int16_t>(i), StandingBackPicture(0));
  }
  PaintTable(c);
  platform::SleepSeconds(c.clock(), 0.5f);
  // The one generator, seeded once for the run (tests seed it).
  const int turned = c.platform.random.Below(4);
  ShowTilePicture(c, static_cast<int16_t>(turned), static_cast<int16_t>(kNorthUpright - seatIndex));
  PaintTable(c);
  platform::SleepSeconds(c.clock(), 0.5f);
  for (int i = 0; i < 4; ++i) f.MJ_Image(i).SetVisible(false);
}

void ShowCompass(Client& c) {
  uint8_t& bit = c.table.SeatTable[0].SeatBit;
  // `bit` is a reference, so the default of 1 is stored in the seat record as well, even without a
  // window.
  if (bit == 0) bit = 1;
  MainForm* f = c.display.form;
  if (!f) return;
  const uint8_t index = OneHotIndex(bit);
  // A picture that cannot be loaded leaves the one the compass had.
  if (index < c.display.CompassPictures.size())
    LoadResourcePicture(c, c.display.CompassPictures[index], QStringLiteral("GIF"), f->ZhiNan);
  else
    qWarning("ShowCompass: seat bit %u has no compass picture", bit);
  f->ZhiNan->SetVisible(true);
}

void ShowWallBuilding(Client& c) {
  PlayEffect(c, SoundWallBuild);
  if (MainForm* form = c.display.form) {
    MainForm& f = *form;
    // All images are checked before the first is shown. A missing one ends the call before the
    // lobby message and the resets below.
    for (int i = 0; i < kTileImages; ++i) {
      if (!f.MJ_Image.Exists(i)) {
        // Every table reset lays out the 136 images, so a missing one is the table's own fault.
        qWarning("ShowWallBuilding: wall image %d does not exist; back to the lobby", i);
        RestoreLobbyAndEnd(c);
        return;
      }
    }
    // Eight pictures from the resources; every other stack shares those of its side's first stack.
    const int first[4][2] = {{1, 0}, {35, 34}, {69, 68}, {102, 103}};
    for (int k = 0; k < 4; ++k)
      for (int image : first[k]) ShowTilePicture(c, static_cast<int16_t>(image), LyingBackPicture(k));
    // Each side owns 34 images, 17 stacks of two. Stack 0 was shown above, so s runs from 1: side
    // 3's last stack is 102 + 32 + j, images 134 and 135.
    for (int s = 1; s <= 16; ++s) {
      for (int k = 0; k < 4; ++k) {
        // Lower then upper, but side 3 upper then lower.
        const int order[2] = {k == 3 ? 0 : 1, k == 3 ? 1 : 0};
        for (int j : order) {
          forms::Image& image = f.MJ_Image(34 * k + 2 * s + j);
          CopyPicture(f.MJ_Image(34 * k + j), image);
          image.SetVisible(true);
        }
      }
      // Raised after each round of stacks to keep the chests in front of the growing wall.
      for (int i = 0; i <= f.ImgProp.UBound(); ++i)
        if (forms::Image* chest = f.ImgProp.Find(i)) chest->ZOrder(forms::BringToFront);
      platform::WaitSeconds(c.clock(), 0.01f);
    }
  } else {
    qWarning("ShowWallBuilding: no table window");
  }
  PostToLobby(c, LobbyMsgHandStarted);

  c.results.HiddenKongs.fill(HiddenKong{});
  c.results.HiddenKongCount = 0;
  c.hand.WallRevealTiles.fill(0);
  c.hand.WallRevealPositions.fill(0);
  c.input.HuButtonState = {0, 0, 1};
  c.hand.WallRevealCount = 0;
  c.table.PiziMode = 0;
}

void ShowDiceRoll(Client& c, std::array<int16_t, 4>& dice) {
  PlayEffect(c, SoundDice);
  // Zeros are replaced in the caller's array, and before the window check, so the caller gets
  // usable dice even when nothing is drawn.
  for (int16_t& die : dice)
    if (die == 0) die = 1;
  MainForm* form = c.display.form;
  // Index 15 is the highest frame RollDice can ask for.
  if (!form || !form->SZ_Image.Exists(15)) return;
  MainForm& f = *form;
  const double sx = c.display.ScaleX, sy = c.display.ScaleY;
  f.Sai_Image(0).Move(400 * sx, 344 * sy);
  f.Sai_Image(1).Move(560 * sx, 344 * sy);
  f.Sai_Image(0).SetVisible(true);
  f.Sai_Image(1).SetVisible(true);
  for (int toss = 0; toss < 2; ++toss) {
    RollDice(c, f);
    // Dice 0 and 1 belong to the first toss, 2 and 3 to the second: {3, 5, 6, 2} shows 3 and 5,
    // then 6 and 2.
    ShowDieFace(f, 0, dice[static_cast<size_t>(2 * toss)]);
    ShowDieFace(f, 1, dice[static_cast<size_t>(2 * toss + 1)]);
    PaintTable(c);
    platform::SleepSeconds(c.clock(), 0.6f);
  }
  f.Sai_Image(0).SetVisible(false);
  f.Sai_Image(1).SetVisible(false);
}
