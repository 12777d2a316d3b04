/*
 * Shows a spectator what the seats do: draws, discards and claims. The handlers check the seat
 * bits and the form, turn the seat bit into a screen side, set the tile sizes for their own layout
 * and let helpers such as DealTiles and DiscardFromRow work on the table before the images are
 * placed. While WatchViewLive is set, a discard and another seat's claim also hold the thread in a
 * blocking pause so they can be seen; otherwise the result is laid out at once.
 */
#include "spectator/watch_display.h"

#include <QtGlobal>

#include "platform/clock.h"
#include "results/claim_display.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "spectator/watch_melds.h"
#include "state/client.h"
#include "table/discard_display.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_moves.h"
#include "table/river_grid.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

// The blocking pauses hold the thread, so what they show is painted first.
void PaintAndSleep(Client& c, float seconds) {
  if (MainForm* f = c.display.form) f->Pic1->widget().repaint();
  platform::SleepSeconds(c.clock(), seconds);
}

void BringIndicatorToFront(Client& c, const char* who) {
  if (forms::Image* indicator = TileImage(c, c.hand.IndicatorWallPos, who)) indicator->ZOrder(forms::BringToFront);
}

// Where slot k of a side's row stands, at the side's current tile size.
TilePlace HandTilePlace(const Client& c, int side, int k) {
  return HandSlotPlace(side, k, HandAnchor(c.table.SeatTable[static_cast<size_t>(side)]),
                       SideTileSize(c.display, side), ScaledSteps(c.display));
}

// The claim word and voice of a spectator's claim: the red dragon before the wild tile, every other
// single-tile kong the plain one.
ClaimWordRow WatchClaimWord(const Client& c, int16_t action, int16_t kongTile) {
  const auto& words = c.display.ClaimWordPictures;
  switch (action) {
    case ActionChi: return {words[0], ClaimChiEnding};
    case ActionPeng: return {words[1], ClaimPengEnding};
    case ActionExposedKong: return {words[2], ClaimKongEnding};
    case ActionConcealedKong: return {words[3], ClaimKongEnding};
    case ActionSingleKong:
      if (kongTile == RedDragonTile) return {words[4], ClaimRedKongEnding};
      if (kongTile == c.table.WildTile) return {words[5], ClaimWildKongEnding};
      return {words[6], ClaimKongEnding};
    case ActionHu: return {words[7], ClaimHuEnding};
    default: return {};
  }
}

void PlaceBubble(Client& c, int side) {
  MainForm& f = *c.display.form;
  // Bubbles are numbered from 0 for side 1 to 2 for side 3, hence side - 1; PresentClaim is not
  // called for the watched side 0.
  if (!f.Speak.Exists(side - 1)) return;
  const double sx = c.display.ScaleX, sy = c.display.ScaleY;
  forms::Image& bubble = f.Speak(side - 1);
  if (side == 1) bubble.Move(8 * sx, 280 * sy);
  if (side == 3) bubble.Move(936 * sx, 280 * sy);
  if (side == 2 && f.Tou.Exists(2)) {
    const forms::Image& tou = f.Tou(2);
    bubble.Move(tou.Left() + 0.8 * tou.Width(), tou.Top() + 0.8 * tou.Height());
  }
  f.Words->Move(bubble.Left() + 0.17 * bubble.Width(), bubble.Top() + 0.24 * bubble.Height());
  bubble.SetVisible(true);
  f.Words->SetVisible(true);
  bubble.ZOrder(forms::BringToFront);
  f.Words->ZOrder(forms::BringToFront);
}

// Another seat's claim in the live view: bubble, word, voice, two seconds, the bubble gone again.
void PresentClaim(Client& c, int side, int16_t action, int16_t kongTile) {
  MainForm& f = *c.display.form;
  if (action > 1) PlaceBubble(c, side);
  const ClaimWordRow row = WatchClaimWord(c, action, kongTile);
  if (row.picture) LoadResourcePicture(c, row.picture, QStringLiteral("GIF"), f.Words);
  // PlaySoundFile does not test the switch itself. The voice starts before the pause because the
  // audio callback mixes it on its own thread while this one sleeps.
  if (c.sound.FunctionSoundsOn != 0) {
    PlaySoundFile(c, ClaimVoice(c, side, QString::fromLatin1(row.ending)), 0);
    SetSoundVolume(c, 3000);
  }
  PaintAndSleep(c, 2.0f);
  if (f.Speak.Exists(side - 1)) f.Speak(side - 1).SetVisible(false);
  f.Words->SetVisible(false);
}

// The tiles a meld shows must be tiles; the hu and the other values show none.
bool ClaimTilesUsable(int16_t action, const std::array<int16_t, 3>& tiles) {
  // The kongs in the second group are checked by tiles[2] alone, so the other two entries may hold
  // anything.
  switch (action) {
    case ActionChi:
    case ActionPeng:
    case ActionExposedKong: return IsTileCode(tiles[0]) && IsTileCode(tiles[1]) && IsTileCode(tiles[2]);
    case ActionConcealedKong:
    case ActionSingleKong: return IsTileCode(tiles[2]);
    default: return true;
  }
}

}  // namespace

// Deals one or four tiles to a seat. DealTiles picks the wall images and row slots; the loop then
// puts those images in their places with a standing back picture, the watched seat's included.
// Other counts, or a bit that is no seat, are ignored before anything changes.
void WatchShowDraw(Client& c, uint8_t seatBit, uint8_t count, const std::array<int16_t, 4>& tiles) {
  TableModel& t = c.table;
  if (!IsSeatBit(seatBit) || !IsSeatBit(t.SeatTable[0].SeatBit) || (count != 1 && count != 4) || !c.display.form) {
    qWarning("WatchShowDraw: seat bit %d, count %d; ignored", seatBit, count);
    return;
  }
  const int side = RelativeSide(t, seatBit);
  SetTileSizes(c, TileUse::Hand);
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const double w = c.display.TileWidth[static_cast<size_t>(side)];
  const bool wild_known = t.WildTile > 0;
  // Read before DealTiles adds to the row, so the realigning loop covers just the tiles held
  // before this draw.
  const int previous = s.ConcealedCount;
  const DealMove move = DealTiles(t, side, count, tiles, DealRule::TileByTile);
  const bool draw = move.draw, from_back = move.fromBack;

  // Puts the earlier tiles back on their plain slots. Without this, a tile shifted by half a width
  // on its own draw would keep that gap after the next one.
  if (side == 0 && draw && wild_known)
    for (int i = s.FirstConcealed; i < s.FirstConcealed + previous && i < kSlots; ++i)
      if (i >= 0)
        if (forms::Image* img = TileImage(c, s.Slots[static_cast<size_t>(i)].Image, "WatchShowDraw"))
          MoveToPlace(*img, HandTilePlace(c, 0, i), false);

  if (move.count < count)
    qWarning("WatchShowDraw: wall pointer %d is off the wall; %d tiles ignored", from_back ? t.WallBack : t.WallFront,
             count - move.count);
  for (int n = 0; n < move.count; ++n) {
    const DealtTile& dealt = move.tiles[static_cast<size_t>(n)];
    const int k = dealt.slot;
    if (k < 0) {
      // The wall pointer still moved, so later draws stay in step with the server.
      qWarning("WatchShowDraw: side %d has no slot for a tile (row %d, %d tiles); not placed", side, s.FirstConcealed,
               s.ConcealedCount);
      continue;
    }
    if (side == 0) {
      // A draw's code is read from the fourth entry, while dealt tile n is read from entry n. A
      // bad code only brings a warning: the image is still placed.
      const TileCode code = static_cast<TileCode>(tiles[draw ? 3 : static_cast<size_t>(n)] & 0xFF);
      if (!IsTileCode(code)) qWarning("WatchShowDraw: tile %d is no tile; not recorded", code);
    }
    forms::Image* img = TileImage(c, dealt.image, "WatchShowDraw");
    if (!img) continue;
    const TilePlace place = HandTilePlace(c, side, k);
    MoveToPlace(*img, place, true);
    ShowTilePicture(c, dealt.image, StandingBackPicture(side));
    // Sets the drawn tile apart from the row by half a tile: at a width of 40 it moves 20 to the
    // right.
    if (side == 0 && draw && (from_back || wild_known)) img->SetLeft(img->Left() + w / 2);
    StackAsPlaced(*img, place);
  }
  if (from_back) ShowIndicatorTile(c);

  if (side == 1) {
    // Side 1's new tiles may cover the special kong stacks counted by side 0's WildKongs, so these
    // are raised again: a count of 2 raises entries 4 and 5, and entry 7 is the last.
    const int wild = t.SeatTable[0].WildKongs;
    for (int j = 0; j < wild && j < 4; ++j)
      if (forms::Image* img = TileImage(c, t.SpecialKongStacks[static_cast<size_t>(4 + j)][0], "WatchShowDraw"))
        img->ZOrder(forms::BringToFront);
  }
}

// Takes the tile from the seat's row, shows it face up and lays it in the river. In the live view
// it first stands enlarged in the middle for a second. A discard with no tile or image to show
// ends once the indicator is brought to the front, though its voice may already have started.
void WatchShowDiscard(Client& c, uint8_t seatBit, int16_t tile, int16_t /*lastImage*/) {
  TableModel& t = c.table;
  const TileCode code = static_cast<TileCode>(tile & 0xFF);
  if (!IsSeatBit(seatBit) || !IsSeatBit(t.SeatTable[0].SeatBit) || !IsTileCode(code) || !c.display.form) {
    qWarning("WatchShowDiscard: seat bit %d, tile %d; ignored", seatBit, tile);
    return;
  }
  const int side = RelativeSide(t, seatBit);
  if (c.sound.FunctionSoundsOn != 0) {
    PlaySoundFile(c, DiscardVoice(c, side, code), 0);
    SetSoundVolume(c, 3000);
  }

  SetTileSize(c, side, TileUse::Wall);
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  // Without a tile nothing lies in the river for a claim to take back.
  const DiscardMove move = DiscardFromRow(t, side, code, true);
  if (!move.done)
    qWarning("WatchShowDiscard: side %d has no tile to discard (row %d, %d tiles); none shown", side, s.FirstConcealed,
             s.ConcealedCount);
  forms::Image* img = move.done ? TileImage(c, move.image, "WatchShowDiscard") : nullptr;
  if (!img) {
    BringIndicatorToFront(c, "WatchShowDiscard");
    return;
  }
  ShowTilePicture(c, t.LastTileImage, PictureIndex(side, code));
  const int zorder = side == 0 || side == 3 ? forms::SendToBack : forms::BringToFront;
  if (c.restore.WatchViewLive != 0) {
    const MainForm& f = *c.display.form;
    const double ew = 1.2 * c.display.TileWidth[static_cast<size_t>(side)];
    const double eh = 1.2 * c.display.TileHeight[static_cast<size_t>(side)];
    img->Move((f.Pic1->Width() - ew) / 2, (f.Pic1->Height() - eh) / 2, ew, eh);
    img->ZOrder(zorder);
    PaintAndSleep(c, 1.0f);
  }
  PlaceRiverTile(c, side, t.LastTileImage);
  BringIndicatorToFront(c, "WatchShowDiscard");
}

void WatchShowClaim(Client& c, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles) {
  TableModel& t = c.table;
  SetTileSizes(c, TileUse::WatchMeld);
  // Changes the caller's array, so the checks and the meld helpers see low bytes: 0x0135 becomes
  // 0x35.
  for (int16_t& code : tiles) code = static_cast<int16_t>(code & 0xFF);
  if (!IsSeatBit(seatBit) || !IsSeatBit(t.SeatTable[0].SeatBit) || !c.display.form ||
      !ClaimTilesUsable(action, tiles)) {
    qWarning("WatchShowClaim: action %d by seat bit %d with tiles %d %d %d; ignored", action, seatBit, tiles[0],
             tiles[1], tiles[2]);
    return;
  }
  const int side = RelativeSide(t, seatBit);
  // The watched seat gets no bubble or pause. This comes before the switch, so the announcement is
  // over before the meld is laid out.
  if (side != 0 && c.restore.WatchViewLive != 0) PresentClaim(c, side, action, tiles[2]);
  switch (action) {
    case ActionChi:
    case ActionPeng: WatchChiPeng(c, side, action, tiles); break;
    case ActionExposedKong:
    case ActionConcealedKong: WatchKong(c, side, action, tiles); break;
    case ActionSingleKong: WatchSingleKong(c, side, tiles[2]); break;
    case ActionHu: MarkWinnerOnBoard(c, side); break;
    default: break;
  }
  // Runs for every accepted action, the hu included, and its last argument is true for a
  // single-tile kong alone.
  RestackWatchedRow(c, side, action == ActionSingleKong);
}
