/*
 * Shows a player's claim: speech bubble, word picture, sounds and the change to the tiles on the
 * table. ShowPlayerAction turns the seat bit into a side relative to the local player, with 0 for
 * the local player. It does the bubble and voice first, then lays the meld or marks the winner,
 * and finally restores the stacking order of the tiles. ClaimWord and ClaimVoice supply the
 * picture and sound name for each action. WinnerSide keeps the first winner of the hand, so a
 * later hu does not recolour the board.
 */
#include "results/claim_display.h"

#include <QtGlobal>

#include "results/meld_layout.h"
#include "results/score_board.h"
#include "results/single_kongs.h"
#include "results/zhahu_notice.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/tile_drawing.h"

namespace {

constexpr int16_t kGreenDragonKongWord = 182;

// Speak holds the bubbles of sides 1..3 at 0..2, and side 0 has none. The word picture is placed
// from the bubble's final position and raised after it, so it lies on top.
void PlaceBubble(Client& c, int side) {
  MainForm* f = c.display.form;
  if (!f || !f->Speak.Exists(side - 1)) return;
  const double sx = c.display.ScaleX, sy = c.display.ScaleY;
  forms::Image& bubble = f->Speak(side - 1);
  if (side == 1) bubble.Move(8 * sx, 330 * sy);
  // This bubble follows the Tou image of side 2, whereas sides 1 and 3 use fixed points scaled to
  // the display.
  if (side == 2) {
    const forms::Image& tou = f->Tou(2);
    bubble.Move(tou.Left() + 0.8 * tou.Width() - 60 * sy, tou.Top() + 0.8 * tou.Height() + 65 * sy);
  }
  if (side == 3) bubble.Move(936 * sx, 330 * sy);
  f->Words->Move(bubble.Left() + 0.17 * bubble.Width(), bubble.Top() + 0.24 * bubble.Height());
  bubble.SetVisible(true);
  f->Words->SetVisible(true);
  bubble.ZOrder(forms::BringToFront);
  f->Words->ZOrder(forms::BringToFront);
}

void LoadWord(Client& c, int16_t picture) {
  if (MainForm* f = c.display.form) LoadResourcePicture(c, picture, QStringLiteral("GIF"), f->Words);
}

void PlayVoiceName(Client& c, const QString& name) {
  PlaySoundFile(c, name, 0);
  SetSoundVolume(c, 3000);
}

// Beyond marking the board, this moves the winning discard to the end of the local row. It does
// nothing more for other sides or when the hand already has a winner.
void MarkWinner(Client& c, int side) {
  if (!MarkWinnerOnBoard(c, side) || side != 0) return;
  SetTileSize(c, 0, TileUse::Hand);
  SeatRecord& me = c.table.SeatTable[0];
  // Counts of 2, 5, 8, 11 or 14 need no further tile in the row. With 13 the remainder is 2, so
  // the discard is added below.
  if (me.ConcealedCount >= 2 && (me.ConcealedCount - 2) % 3 == 0) return;
  // Index of the last concealed tile: first slot 3 with 10 tiles gives 12. It is checked against
  // kSlots before it is used on Slots.
  const int last = me.FirstConcealed + me.ConcealedCount - 1;
  if (me.ConcealedCount < 1 || last < 0 || last >= kSlots) {
    qWarning("ShowPlayerAction: the local row is empty; the winning discard stays where it is");
    return;
  }
  forms::Image* end = TileImage(c, me.Slots[static_cast<size_t>(last)].Image, "ShowPlayerAction");
  forms::Image* tile = TileImage(c, c.table.LastTileImage, "ShowPlayerAction");
  if (!end || !tile) return;
  // The discard goes one tile width to the right of the last tile's left edge, at the height of
  // the hand row.
  tile->Move(end->Left() + c.display.TileWidth[0], me.HandY, c.display.TileWidth[0], c.display.TileHeight[0]);
  ShowTilePicture(c, c.table.LastTileImage, PictureIndex(0, c.table.LastDiscardTile));
}

void ShowRefusedHu(Client& c) {
  MainForm* f = c.display.form;
  if (f && f->isMinimized()) return;
  ShowZhahuNotice(c);
}

// Each tile overlaps the one before it on side 1, lies behind it on side 3.
void RelayerRow(Client& c, int side) {
  if (side != 1 && side != 3) return;
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount && i < kSlots; ++i)
    if (forms::Image* img = TileImage(c, s.Slots[static_cast<size_t>(i)].Image, "ShowPlayerAction"))
      img->ZOrder(side == 1 ? forms::BringToFront : forms::SendToBack);
}

}  // namespace

bool MarkWinnerOnBoard(Client& c, int side) {
  if (c.results.WinnerSide >= 0 || side < 0 || side > 3) return false;
  c.results.WinnerSide = static_cast<int16_t>(side);
  ScoreBoard& board = ScoreWindow(c);
  for (int k = 0; k < 4; ++k) board.ID(k).SetForeColor(k == side ? QColor(255, 0, 0) : QColor(0, 255, 0));
  return true;
}

QString ClaimVoice(const Client& c, int side, const QString& ending) {
  // The mask keeps the index within 0..3 for any side, so 4 reads seat 0.
  const PlayerInfo& p = c.seating.SeatInfo[static_cast<size_t>(side & 3)];
  return VoiceFileName(c, p.VoiceSet, p.VoiceNumber, p.Sex, p.VoiceVariant, ending);
}

ClaimWordRow ClaimWord(const Client& c, int16_t action, int16_t t) {
  const auto& words = c.display.ClaimWordPictures;
  switch (action) {
    case ActionChi: return {words[0], ClaimChiEnding};
    case ActionPeng: return {words[1], ClaimPengEnding};
    case ActionExposedKong: return {words[2], ClaimKongEnding};
    case ActionConcealedKong: return {words[3], ClaimKongEnding};
    // The first matching test wins, so the order matters: with PiziMode 0 a green dragon gets its
    // own word even if it is also the wild tile. In other modes it goes on to the wild and pizi
    // tests.
    case ActionSingleKong:
      if (t == RedDragonTile) return {words[4], ClaimRedKongEnding};
      if (t == GreenDragonTile && c.table.PiziMode == 0) return {kGreenDragonKongWord, ClaimKongEnding};
      if (t == c.table.WildTile) return {words[5], ClaimWildKongEnding};
      if (t == c.table.PiziTile && c.table.PiziMode == 1) return {words[2], ClaimKongEnding};
      return {words[6], ClaimKongEnding};
    case ActionHu: return {words[7], ClaimHuEnding};
    default: return {};
  }
}

void ShowPlayerAction(Client& c, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles) {
  // Both seat bits are checked, because the side is worked out from the pair.
  if (!IsSeatBit(seatBit) || !IsSeatBit(c.table.SeatTable[0].SeatBit)) {
    qWarning("ShowPlayerAction: seat %d is no seat; ignored", seatBit);
    return;
  }
  SetTileSizes(c, TileUse::Meld);
  const int side = RelativeSide(c.table.SeatTable[0].SeatBit, seatBit);
  // Keeps the low byte only, so 0x0123 becomes 0x23. The array is a reference, so the caller sees
  // the reduced values too.
  for (int16_t& t : tiles) t = static_cast<int16_t>(t & 0xFF);
  const bool sounds = c.sound.FunctionSoundsOn != 0;

  if (side != 0 && action > 1) PlaceBubble(c, side);
  QString voice;
  if (side != 0) {
    if (sounds) PlayEffect(c, SoundDiscard);
    // Chi and peng get a word and voice only when another player claims; the local player's own go
    // straight to the meld.
    if (action == ActionChi || action == ActionPeng) {
      const ClaimWordRow row = ClaimWord(c, action, tiles[2]);
      LoadWord(c, row.picture);
      if (sounds) voice = ClaimVoice(c, side, QString::fromLatin1(row.ending));
    }
    if (sounds) PlayVoiceName(c, voice);
  }
  // Relies on the kong and hu actions being numbered above ActionPeng. This part also runs for the
  // local player, except that the player's own hu gets an empty row and so no word or voice.
  if (action > ActionPeng) {
    voice.clear();
    const ClaimWordRow row = (action == ActionHu && side == 0) ? ClaimWordRow{} : ClaimWord(c, action, tiles[2]);
    if (row.picture) {
      LoadWord(c, row.picture);
      if (sounds) voice = ClaimVoice(c, side, QString::fromLatin1(row.ending));
    }
    if (sounds) PlayVoiceName(c, voice);
  }
  // Restarts the bubble's tick count and hides the other two bubbles, because all three share the
  // single word picture.
  if (side != 0) {
    c.results.BubbleVisible = -1;
    c.loop.BubbleTicks = 0;
    c.results.BubbleIndex = static_cast<int16_t>(side - 1);
    if (MainForm* f = c.display.form)
      for (int i = 1; i <= 3; ++i)
        if (i != side && f->Speak.Exists(i - 1)) f->Speak(i - 1).SetVisible(false);
  }

  switch (action) {
    case ActionChi:
    case ActionPeng: PlaceChiPengMeld(c, side, action, tiles); break;
    case ActionExposedKong:
    case ActionConcealedKong: PlaceKongMeld(c, side, action, tiles); break;
    case ActionSingleKong: ShowSingleKong(c, side, tiles[2]); break;
    case ActionHu: MarkWinner(c, side); break;
    case ActionHuRefused:
      if (side == 0) ShowRefusedHu(c);
      break;
    default: break;
  }
  RelayerRow(c, side);
  // Comes after RelayerRow so that the order of the kong stacks is set last.
  if (action == ActionSingleKong) RelayerKongStacks(c, side);
}
