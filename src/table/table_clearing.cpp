/*
 * Returns the table model and the table window to their idle state between hands.
 * PrepareTableForHand runs both resets, then ResetSeats, and marks the result in the loop state.
 * Model fields are reset even when display.form is null; the window work is then skipped with a
 * warning. ClearTable empties tile codes and pictures, while ResetTableLayout hides controls and
 * computes the seats' anchors from the current display scale.
 */
#include "table/table_clearing.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/table_model.h"
#include "table/tile_drawing.h"
#include "table/wall_layout.h"

namespace {

template <class T>
void HideElements(forms::ControlArray<T>& array, int first, int last) {
  // Both ends are included, and an index with no loaded element is passed over.
  for (int i = first; i <= last; ++i)
    if (array.Exists(i)) array(i).SetVisible(false);
}

// Positions at scale 1, one row per side. ResetTableLayout multiplies them by ScaleX and ScaleY,
// so at ScaleX 0.5 the right seat's hand_x of 942 becomes 471.
struct Anchor {
  double hand_x, hand_y, river_x, river_y;
};

constexpr Anchor kAnchors[4] = {
    {19, 564, 358, 438},   // bottom
    {163, 192, 287, 238},  // left
    {842, 122, 635, 238},  // top
    {942, 560, 758, 438},  // right
};

}  // namespace

void ClearTable(Client& client) {
  // The watched chi, peng and open kong read LastTileImage as the claimed tile, and -1 makes them
  // refuse.
  client.table.LastTileImage = -1;
  client.loop.PrevBlinkImage = -1;
  SetTileSizes(client, TileUse::Wall);
  for (SeatRecord& seat : client.table.SeatTable)
    for (HandSlot& slot : seat.Slots) slot.Tile = 0;
  client.outcome.CapCodes.fill(0);
  for (QString& name : client.connection.ServerSeatNames) name.clear();

  MainForm* form = client.display.form;
  if (!form) {
    qWarning("ClearTable: no table window");
    return;
  }
  MainForm& f = *form;
  for (int i = 0; i < kTileImages; ++i) {
    // LayoutPlayArea creates the elements above 0, so a clear that comes before it finds some of
    // them missing.
    if (!f.MJ_Image.Exists(i)) continue;
    f.MJ_Image(i).SetVisible(false);
    f.MJ_Image(i).ClearPicture();
  }
  f.WeXal->SetVisible(false);
  f.WeXalPiZi->SetVisible(false);
  // The panel without the consecutive-wild decoration.
  if (!f.wexalImg->Picture()->isNull()) f.WeXal->SetPicture(*f.wexalImg->Picture(), f.wexalImg->PictureId());
  for (int i = 0; i <= 4; ++i) {
    if (!f.Operation.Exists(i)) continue;
    f.Operation(i).SetEnabled(false);
    f.Operation(i).SetVisible(false);
  }
  f.VQX_Image->SetVisible(false);
  f.PZ_Image->SetVisible(false);
  // A spectator keeps the dealer's wind: the watched table's hand goes on.
  if (client.connection.WatchMode == 0) f.Zhuang->SetCaption(QString());
}

void ResetTableLayout(Client& client) {
  MainForm* form = client.display.form;
  const TableDisplay& d = client.display;
  const double sx = d.ScaleX, sy = d.ScaleY;

  if (form) {
    MainForm& f = *form;
    HideElements(f.MJ_Image, 0, kTileImages - 1);
    f.Time_Img->SetVisible(false);
    f.Number->SetVisible(false);
    HideElements(f.Operation, 0, 4);
    f.ZhiNan->SetVisible(false);
    f.Host->SetVisible(false);
    f.Zhuang->SetVisible(false);
    HideElements(f.Speak, 0, 2);
    f.Words->SetVisible(false);
    HideElements(f.Chi, 0, 5);
    HideElements(f.Gang, 0, 4);
    if (client.social.TalkWindow) client.social.TalkWindow->hide();
  } else {
    qWarning("ResetTableLayout: no table window");
  }

  SetTileSizes(client, TileUse::Wall);
  LayoutWall(client);

  for (int side = 0; side < 4; ++side) {
    SeatRecord& s = client.table.SeatTable[side];
    const Anchor& a = kAnchors[side];
    s.HandX = Nearest(a.hand_x * sx);
    s.HandY = Nearest(a.hand_y * sy);
    // The river cursor and its row start begin at the same point; PutInRiver later moves RiverX
    // and RiverY and leaves the row start alone.
    s.RiverX = s.RiverRowX = Nearest(a.river_x * sx);
    s.RiverY = s.RiverRowY = Nearest(a.river_y * sy);
  }

  if (form) {
    MainForm& f = *form;
    f.lblDifen->SetCaption(QStringLiteral("1"));
    f.lblDifen->SetVisible(false);
    HideElements(f.imgsezi, 0, 1);
    f.imgBeishu->SetVisible(false);
    HideElements(f.lbfont, 0, 2);
    // A wealth factor in force keeps its figure.
    if (client.outcome.WealthValue == 0) {
      f.lbwealth->SetCaption(QStringLiteral("1"));
      f.lbwealth->SetVisible(false);
      f.Imgwealth->SetVisible(false);
    }
  }

  client.outcome.HandSubtotals.fill(0);
  client.outcome.PluginShutdownPending = 0;
  client.outcome.ResultShowState = 0;
  client.outcome.DrawnHandItemBoard = 0;
  client.social.ItemsResetDone = 0;

  if (form) {
    form->Bank->SetVisible(true);
    form->Bank->ZOrder(forms::BringToFront);
  }
}

void PrepareTableForHand(Client& client) {
  // ResetSeats keeps the slots' tile codes, so the last hand's codes are gone afterwards because
  // ClearTable zeroes them here.
  ClearTable(client);
  ResetTableLayout(client);
  ResetSeats(client);
  client.loop.TablePrepared = -1;
}
