/*
 * Builds the run-time elements of the table window's control arrays and gives the controls their
 * start positions, sizes and pictures. Positions are design coordinates multiplied by ScaleX and
 * ScaleY, with small corrections when ScaleX is below 1. Many controls are placed from the actual
 * edges of one placed earlier, so the order of the steps matters. LayoutPlayArea reads the wild
 * panel and the local portrait that LayoutTableControls has placed, and so depends on it having
 * run. Without a table window both do nothing but warn.
 */
#include "table/table_layout.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/picture_ids.h"
#include "table/resource_pictures.h"
#include "table/seat_labels.h"

using namespace forms;

namespace {

const QString kGif = QStringLiteral("GIF");

// The table window to lay out; null, with a warning, while the client has none.
MainForm* TableWindow(Client& client, const char* routine) {
  if (!client.display.form) qWarning("%s: no table window", routine);
  return client.display.form;
}

}  // namespace

void LayoutTableControls(Client& client) {
  MainForm* form = TableWindow(client, "LayoutTableControls");
  if (!form) return;
  MainForm& f = *form;
  TableDisplay& d = client.display;
  const double sx = d.ScaleX, sy = d.ScaleY;
  // The horizontal scale alone decides the small layout, for vertical corrections too.
  const bool small = d.ScaleX < 1.0f;

  client.seating.TableStateExpected = -1;

  // Wild-tile panels keep their design size at every scale.
  f.WeXal->Move(932 * sx, 108 * sy);
  f.WeXal->SetVisible(false);
  f.WeXalPiZi->Move(904 * sx, 98 * sy);
  f.WeXalPiZi->SetVisible(false);
  // Placed from the panel's edges after its move. The offsets 15 and 55 and the size 36 by 56 are
  // not scaled, in keeping with the panel's fixed size.
  f.VQX_Image->Move(f.WeXalPiZi->Left() + 15, f.WeXalPiZi->Top() + 55, 36, 56);
  f.VQX_Image->ZOrder(BringToFront);
  f.VQX_Image->SetVisible(false);
  f.PZ_Image->Move(f.VQX_Image->Left() + 50, f.VQX_Image->Top(), 36, 56);
  f.PZ_Image->ZOrder(BringToFront);
  f.PZ_Image->SetVisible(false);

  // Portraits.
  f.Tou(0).Move(10 * sx, 668 * sy, 85 * sx, 90 * sy);
  const double tou_left[] = {0, 7, 350, 693};
  // Element 0 already exists, so loading starts at 1; the position table keeps an unused entry for
  // 0 so that i can index it directly.
  for (int i = 1; i <= 3; ++i) {
    Image& t = f.Tou.Load(i);
    t.SetWidth(70 * sx);
    t.SetHeight(62 * sy);
    t.SetVisible(true);
    t.Move(tou_left[i] * sx, 15 * sy);
  }

  // Control buttons.
  for (int i = 1; i <= 8; ++i) {
    Image& b = f.AnNiu.Load(i);
    b.SetVisible(true);
    b.ZOrder(BringToFront);
  }
  // This loop includes button 0, so it has to follow the loading of 1 to 8.
  for (int i = 0; i <= 8; ++i) {
    client.input.ButtonLatch[i] = 0;
    client.input.ButtonHover[i] = 0;
    Image& b = f.AnNiu(i);
    b.SetWidth((i == 0 ? 50 : 60) * sx);
    b.SetHeight(30 * sy);
    // The picture index jumps by one pair after button 2: buttons 0, 1 and 2 take pictures 0, 2
    // and 4, buttons 3 to 8 take 8, 10 and so on up to 18.
    LoadResourcePicture(client, d.ButtonPictures[i < 3 ? 2 * i : 2 * i + 2], kGif, &b);
  }
  client.input.ButtonLatch[2] = -1;  // the start button waits to be released
  f.AnNiu(0).Move(573 * sx, 730 * sy);
  f.AnNiu(1).Move(648 * sx, 699 * sy);
  // Each button is placed from one already placed, so the loop must run upwards. Button 5 starts a
  // second row under button 1. At scale 1, buttons 1 to 4 stand at x 648, 718, 788 and 858, and
  // button 5 returns to 648, 32 lower.
  for (int i = 2; i <= 8; ++i) {
    const Image& prev = f.AnNiu(i == 5 ? 1 : i - 1);
    if (i == 5)
      f.AnNiu(5).Move(prev.Left(), prev.Top() + 32 * sy);
    else
      f.AnNiu(i).Move(prev.Left() + 70 * sx, prev.Top());
  }

  // Seat labels.
  for (int i = 1; i <= 3; ++i) {
    f.Nid.Load(i).SetVisible(true);
    f.Cash.Load(i).SetVisible(true);
    f.Level.Load(i).SetVisible(true);
  }
  if (small) {
    for (int i = 1; i <= 3; ++i) {
      f.Cash(i).SetFontSize(8);
      f.Level(i).SetFontSize(8);
    }
    // Level(0) exists before the loading loop and is therefore set apart from elements 1 to 3.
    f.Level(0).SetFontSize(8);
  }

  client.seating.SeatingPending = 0;
  LayoutSeatLabels(client);

  // Ready marks, fixed size.
  for (int i = 1; i <= 3; ++i) f.OK.Load(i).SetVisible(false);
  const double ok_place[4][2] = {{460, 630}, {60, 280}, {460, 108}, {900, 280}};
  // The scale moves the marks but does not resize them.
  for (int i = 0; i <= 3; ++i) f.OK(i).Move(ok_place[i][0] * sx, ok_place[i][1] * sy);

  // Animation rectangle; the animated control starts with no animation.
  f.uc_lianWex->Move(420 * sx, 270 * sy, 150 * sx, 150 * sy);
  f.img_lianWexBack->Move(420 * sx, 270 * sy, 150 * sx, 150 * sy);
  f.uc_lianWexGif->SetAnimatedGIF(std::nullopt);
  f.uc_lianWex->SetVisible(false);

  client.outcome.PluginShutdownPending = 0;
  client.outcome.ResultShowState = 0;

  if (small) {
    // The new size is computed from the present one, so a second run at a small scale would shrink
    // the control again.
    f.Bank->SetWidth(f.Bank->Width() * sx);
    f.Bank->SetHeight(f.Bank->Height() * sy);
  }
  f.Bank->Move(699 * sx, 658 * sy);
  f.Bank->SetVisible(true);
  f.Bank->ZOrder(BringToFront);
}

void LayoutPlayArea(Client& client) {
  MainForm* form = TableWindow(client, "LayoutPlayArea");
  if (!form) return;
  MainForm& f = *form;
  TableDisplay& d = client.display;
  const double sx = d.ScaleX, sy = d.ScaleY;
  const bool small = d.ScaleX < 1.0f;

  f.ZhiNan->SetVisible(false);

  // Turn countdown under the wild panel (whose height the layout never scales).
  f.Time_Img->SetWidth(81 * sx);
  f.Time_Img->SetHeight(38 * sy);
  // Height() is read from the panel itself, so the countdown follows the panel's real lower edge.
  f.Time_Img->Move(f.WeXal->Left() - 10 * sx, f.WeXal->Top() + f.WeXal->Height() + 20 * sy);
  f.Number->SetWidth(24 * sx);
  f.Number->SetHeight(24 * sy);
  f.Number->Move(f.Time_Img->Left() + 48 * sx, f.Time_Img->Top() + 5 * sy);
  if (small) {
    // At a small scale the countdown lines up with the panel instead of standing 10 scaled units
    // to its left. Number is placed from Time_Img, so it has to be moved after it.
    f.Time_Img->SetLeft(f.WeXal->Left());
    f.Number->SetLeft(f.Time_Img->Left() + 48 * sx + 2);
    f.Number->SetFontSize(12);
  }

  // Claim buttons: they take their pictures' size, so they step by the picture width.
  f.Operation(0).Move(358 * sx, 461 * sy);
  for (int i = 1; i <= 4; ++i) f.Operation.Load(i);
  for (int i = 0; i <= 4; ++i) {
    Image& b = f.Operation(i);
    b.SetWidth(50 * sx);
    b.SetHeight(71 * sy);
    LoadResourcePicture(client, d.ActionButtonPictures[3 * i], kGif, &b);
    // The picture is loaded before the width is read. The step is the width of button 0 for every
    // button, so button 3 starts three such widths to the right of button 0.
    if (i >= 1) b.Move(f.Operation(i - 1).Left() + f.Operation(0).Width(), f.Operation(0).Top());
    b.SetEnabled(false);
    b.SetVisible(false);
  }

  // Tile images.
  for (int i = 1; i < kTileImages; ++i) f.MJ_Image.Load(i).ZOrder(BringToFront);
  // Brought forward after the others, tile image 0 ends up in front of images 1 to 135.
  f.MJ_Image(0).ZOrder(BringToFront);

  // Die faces and rolling frames for the dice animation.
  for (int k = 1; k <= 15; ++k) LoadResourcePicture(client, d.DicePictures[k], kGif, &f.SZ_Image.Load(k));
  LoadResourcePicture(client, d.DicePictures[0], kGif, &f.SZ_Image(0));

  // Message area; the second line goes right under the first as it was actually sized.
  ListBox& line0 = f.Sysmsg(0);
  line0.SetLeft(312 * sx);
  line0.SetTop(small ? 696 * sy - 2 : 696 * sy);
  line0.SetWidth(281 * sx);
  // Two lines share the scaled height at a small scale: with ScaleY 0.75 each gets (19.5 + 4) / 2
  // = 11.75. Otherwise a line is 13 high whatever ScaleY is.
  line0.SetHeight(small ? (26 * sy + 4) / 2 : 13);
  f.Sysmsg(1).Move(line0.Left(), line0.Top() + line0.Height(), line0.Width(), line0.Height());
  f.Sysmsg(0).SetVisible(true);
  f.Sysmsg(1).SetVisible(true);
  f.Lbchat->Move(594 * sx, 694 * sy, 25 * sx, 33 * sy);
  f.Lbchat->SetVisible(true);
  f.Chat->Move(312 * sx, 732 * sy, 250 * sx, 33 * sy);
  f.Chat->SetVisible(true);

  // Notice panel.
  f.Bird->Move(936 * sx, 680 * sy, 82 * sx, 80 * sy);
  f.Bird->ZOrder(BringToFront);
  f.Bird->SetVisible(true);
  f.WebBrowser1->SetVisible(false);
  // Inset by 2 from Bird's corner but given the same size, so it reaches 2 past Bird's right and
  // lower edges.
  f.WebBrowser1->Move(f.Bird->Left() + 2, f.Bird->Top() + 2, 82 * sx, 80 * sy);

  // Animation rectangle again, with its backdrop.
  f.uc_lianWex->Move(420 * sx, 270 * sy, 150 * sx, 150 * sy);
  f.img_lianWexBack->Move(420 * sx, 270 * sy, 150 * sx, 150 * sy);
  f.uc_lianWexGif->SetAnimatedGIF(std::nullopt);
  LoadResourcePicture(client, picture_ids::kWildRunBackdrop, kGif, f.img_lianWexBack);

  // Stake and rule labels at the left edge, hidden until a hand's rules are known.
  auto place = [](Control& c, double left, double top, bool front) {
    // Only the position is set here, and the control keeps its size. The rule labels pass false
    // for front and so keep their stacking order.
    c.Move(left, top);
    c.SetVisible(false);
    if (front) c.ZOrder(BringToFront);
  };
  place(*f.imgBeishu, 0, (small ? 276 : 272) * sy, true);
  place(*f.lblDifen, (small ? 57 : 52) * sx, (small ? 280 : 276) * sy, true);
  place(*f.Imgwealth, 0, 304 * sy, true);
  place(*f.lbwealth, (small ? 57 : 52) * sx, 308 * sy, true);
  const double dice_top = small ? 242 * sy - 4 : 242 * sy;
  place(f.imgsezi(0), 14 * sx, dice_top, true);
  place(f.imgsezi(1), (small ? 44 : 48) * sx, dice_top, true);
  const double rule_left = small ? 424 * sx - 10 : 424 * sx;
  // The three labels are 32 design units apart: tops 280, 312 and 344 before scaling.
  for (int i = 0; i < 3; ++i) place(f.lbfont(i), rule_left, (280 + 32 * i) * sy, false);

  client.outcome.WealthPerSeat.fill(0);
  client.outcome.WealthCaption.clear();

  // The click area over the local portrait.
  const Image& face = f.Tou(0);
  // The area reaches beyond the portrait on every side. For a portrait of 85 by 90 at (10, 668)
  // and scale 1 it starts at (0, 658) and measures 100 by 118.
  f.Proponeself->Move(face.Left() - 10, face.Top() - 10, face.Width() + 15, face.Height() - 7 * sx + 35);
  f.Proponeself->SetEnabled(true);
  f.Proponeself->ZOrder(BringToFront);
}
