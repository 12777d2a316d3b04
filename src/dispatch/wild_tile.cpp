/*
 * Takes over the wild tile sent by the server and puts it on screen. WildTileCommand stores the
 * wild, indicator and pizi tiles and the run count first, because ShowPanel draws from that state.
 * A run animation then holds the command up until it ends or times out. Only afterwards does the
 * indicator take the image at the wall's front, the front move on by one and the local hand get
 * sorted.
 */
#include "dispatch/wild_tile.h"

#include <QtGlobal>

#include "core/packet_fields.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "sound/sound_engine.h"
#include "state/client.h"
#include "table/discard_display.h"
#include "table/hand_sorting.h"
#include "table/main_form.h"
#include "table/picture_ids.h"
#include "table/resource_pictures.h"

namespace {

constexpr int kPiziRuleAt = kPayloadStart;
static_assert(kPiziRuleAt < kPacketSize);

void CopyPicture(const forms::Image& from, forms::Image& to) {
  // A source without a picture leaves the target's old one standing.
  if (const QImage* picture = from.Picture(); picture && !picture->isNull()) to.SetPicture(*picture, from.PictureId());
}

// The large standing picture of a tile on the panel; a code without a picture leaves it empty.
void ShowPanelTile(Client& c, forms::Image& image, TileCode tile) {
  const int16_t picture = PictureIndex(4, tile);
  if (picture < 0) {
    qWarning("CmdWildTile: tile code %d has no picture; the panel shows none", tile);
    image.ClearPicture();
    return;
  }
  LoadResourcePicture(c, c.display.TilePictures[static_cast<size_t>(picture)], QStringLiteral("GIF"), &image);
}

void ShowPanel(Client& c, MainForm& f) {
  const TableModel& t = c.table;
  const bool run = c.hand.WildRunCount > 0;
  if (t.PiziMode == 1) {
    CopyPicture(run ? *f.pzlianwexImg : *f.pzwexalImg, *f.WeXalPiZi);
    f.WeXalPiZi->SetVisible(true);
    f.VQX_Image->Move(f.WeXalPiZi->Left() + 15, f.WeXalPiZi->Top() + 55, 36, 56);
    ShowPanelTile(c, *f.VQX_Image, t.WildTile);
    // Placed from VQX_Image, which must have been moved first.
    f.PZ_Image->Move(f.VQX_Image->Left() + 50, f.VQX_Image->Top(), 36, 56);
    ShowPanelTile(c, *f.PZ_Image, t.PiziTile);
    f.VQX_Image->SetVisible(true);
    f.PZ_Image->SetVisible(true);
  } else {
    CopyPicture(run ? *f.lianwexImg : *f.wexalImg, *f.WeXal);
    f.WeXal->SetVisible(true);
    f.VQX_Image->Move(f.WeXal->Left() + 20, f.WeXal->Top() + 59, 36, 56);
    f.VQX_Image->SetVisible(true);
    ShowPanelTile(c, *f.VQX_Image, t.WildTile);
  }
}

// One pass of the run animation. The wait ends when the control stops, when it is paused (a hidden
// control pauses and would never end its pass) or at the time limit, and leaves the control stopped.
void PlayWildRun(Client& c, MainForm& f) {
  anigif::ucAniGIF& gif = *f.uc_lianWexGif;
  gif.LoadAnimatedGIF_Array(platform::ResourceGif(picture_ids::kWildRunAnimation));
  // A single loop lets the control come to the stop that the wait below looks for.
  gif.Setloops(1);
  f.uc_lianWex->ZOrder(forms::BringToFront);
  f.img_lianWexBack->SetVisible(true);
  f.uc_lianWex->SetVisible(true);
  PlayEffect(c, SoundWildRun);
  platform::Clock& clock = c.clock();
  const qint64 start = clock.NowMs();
  // The state is looked at again about every 0.05 s, and the wait is given up after 10 * 1000 ms.
  while (gif.Action() != anigif::ActionStop && gif.Action() != anigif::ActionPause &&
         clock.NowMs() - start < static_cast<qint64>(kWildRunWaitLimit * 1000))
    platform::WaitSeconds(clock, 0.05f);
  if (gif.Action() != anigif::ActionStop) {
    qWarning("CmdWildTile: the run animation did not end its pass (action %d); stopped", gif.Action());
    gif.SetAction(anigif::ActionStop);
  }
  f.img_lianWexBack->SetVisible(false);
  f.uc_lianWex->SetVisible(false);
}

}  // namespace

void WildTileCommand(Client& c, CommandRecord& cmd) {
  TableModel& t = c.table;
  t.IndicatorTile = static_cast<TileCode>(cmd.Params[3] & 0xFF);
  t.WildTile = static_cast<TileCode>(cmd.Params[2] & 0xFF);
  // Cleared first, so the rule of an earlier hand does not carry over.
  t.PiziMode = 0;
  if (PacketFields(c.connection.CurrentPacket).Byte(kPiziRuleAt) == 1) {
    t.PiziMode = 1;
    // The pizi is the indicator tile itself, except that a red dragon as indicator makes it the
    // north tile.
    t.PiziTile = t.IndicatorTile == RedDragonTile ? NorthTile : t.IndicatorTile;
  } else {
    t.PiziTile = GreenDragonTile;
  }
  c.hand.WildRunCount = static_cast<int16_t>(cmd.Params[1] & 0xFF);

  if (MainForm* f = c.display.form) {
    ShowPanel(c, *f);
    if (c.hand.WildRunCount > 0) PlayWildRun(c, *f);
  }

  // Kept before the front advances: the indicator takes this image and the front then names the
  // one after it. From the last image, kTileImages - 1, the front wraps to 0.
  c.hand.IndicatorWallPos = t.WallFront;
  t.WallFront = static_cast<int16_t>((t.WallFront + 1) % kTileImages);
  ShowIndicatorTile(c);
  if (!c.connection.WatchMode) SortHandRow(c, 0, t.SeatTable[0].ConcealedCount);
}
