/*
 * Shows a broadcast discard and keeps the indicator tile on the wall. ShowOtherDiscard plays the
 * discarder's voice, updates the table record through NoteDiscard or DiscardFromRow, and lays
 * another seat's tile in the middle, where PlaceDiscardAndDeal later picks it up for the river.
 * ShowIndicatorTile follows WallBack and has to run again whenever that pointer moves.
 */
#include "table/discard_display.h"

#include <QtGlobal>

#include "core/general_helpers.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_moves.h"
#include "table/tile_drawing.h"

namespace {

const QString kDefaultVoiceSet = QStringLiteral("27");
const QString kDefaultVoiceNumber = QStringLiteral("10");

// The indicator has a wall tile's size on its wall side and is raised by the lower tile's drop.
struct IndicatorSize {
  double width, height, raise;
};
// Indexed by wall side, in pixels before ScaleX and ScaleY are applied.
constexpr IndicatorSize kIndicator[4] = {{36, 50, 22}, {48, 35, 20}, {30, 36, 16}, {48, 35, 20}};

void BringIndicatorToFront(Client& client, const char* who) {
  if (forms::Image* indicator = TileImage(client, client.hand.IndicatorWallPos, who))
    indicator->ZOrder(forms::BringToFront);
}

}  // namespace

// The set and the number fall back together: one unusable field replaces both, so a player's set
// is not combined with the default number. Sex and VoiceVariant still come from the player.
QString DiscardVoice(const Client& client, int side, TileCode tile) {
  if (side < 0 || side > 3) return QString();
  const PlayerInfo& info = client.seating.SeatInfo[side];
  const bool usable = DigitsOnly(info.VoiceSet) && DigitsOnly(info.VoiceNumber);
  if (!usable) qWarning("DiscardVoice: side %d has no usable voice fields; the default voice speaks", side);
  return VoiceFileName(client, usable ? info.VoiceSet : kDefaultVoiceSet,
                       usable ? info.VoiceNumber : kDefaultVoiceNumber, info.Sex, info.VoiceVariant,
                       DiscardVoiceEnding(tile));
}

void ShowOtherDiscard(Client& client, uint8_t seatBit, TileCode tile, int16_t /*lastImage*/) {
  TableModel& t = client.table;
  if (!IsSeatBit(seatBit) || !IsTileCode(tile)) {
    qWarning("ShowOtherDiscard: seat bit %d, tile %d; ignored", seatBit, tile);
    return;
  }
  const int side = RelativeSide(t, seatBit);

  if (client.sound.FunctionSoundsOn != 0) {
    const QString voice = DiscardVoice(client, side, tile);
    if (!voice.isEmpty()) PlaySoundFile(client, voice, 0);
  }

  // The local seat's own tile was moved by its click or the time-out; the echo moves nothing.
  if (side == 0) {
    // Only the record is updated for the local seat; DiscardFromRow would take a second tile out
    // of its row.
    NoteDiscard(t, side, tile);
  } else if (const DiscardMove move = DiscardFromRow(t, side, tile, false); !move.done) {
    const SeatRecord& s = t.SeatTable[side];
    qWarning("ShowOtherDiscard: side %d has no concealed tile to discard (row %d, %d tiles); ignored", side,
             s.FirstConcealed, s.ConcealedCount);
  } else if (forms::Image* img = TileImage(client, move.image, "ShowOtherDiscard")) {
    SetTileSize(client, side, TileUse::Wall);
    ShowTilePicture(client, move.image, PictureIndex(side, tile));
    // Centred by the size the tile had in the hand, as the table has always done.
    const MainForm& f = *client.display.form;
    // Width and Height are read before Move changes them, so an image 36 wide on a table 1024 wide
    // gets Left 494 whatever its new width is.
    img->Move((f.Pic1->Width() - img->Width()) / 2, (f.Pic1->Height() - img->Height()) / 2,
              client.display.TileWidth[side], client.display.TileHeight[side]);
    img->ZOrder(side == 3 ? forms::SendToBack : forms::BringToFront);
  }
  // Comes last because the discard may just have been brought to the front, over the indicator.
  BringIndicatorToFront(client, "ShowOtherDiscard");
}

void ShowIndicatorTile(Client& client) {
  const TableModel& t = client.table;
  const int back = t.WallBack;
  forms::Image* wall = TileImage(client, back, "ShowIndicatorTile");
  forms::Image* indicator = TileImage(client, client.hand.IndicatorWallPos, "ShowIndicatorTile");
  if (!wall || !indicator) return;
  // Each wall side has 34 images, so the starting WallBack of 134 gives side 3. The result picks
  // both the size entry and the view of the picture.
  const int v = back / 34;
  const double sx = client.display.ScaleX, sy = client.display.ScaleY;
  const IndicatorSize& size = kIndicator[v];
  // The raise is subtracted because Top grows downwards: at scale 1, a side 0 wall tile at Top 100
  // puts the indicator at 78.
  indicator->Move(wall->Left(), wall->Top() - size.raise * sy, size.width * sx, size.height * sy);
  if (!IsTileCode(t.IndicatorTile)) qWarning("ShowIndicatorTile: indicator tile %d has no picture", t.IndicatorTile);
  ShowTilePicture(client, client.hand.IndicatorWallPos, PictureIndex(v, t.IndicatorTile));
  indicator->ZOrder(forms::BringToFront);
}
