/*
 * Changes the table window's controls on behalf of the game logic: captions, pictures, visibility,
 * place and stacking. Every function fetches the window through Form and does no window work when
 * it is null. Nothing is remembered here; the controls themselves hold the state. The countdown is
 * split so that PlaceLocalCountdown sets only where it stands, ShowCountdown its figure and
 * visibility, and HideCountdown takes both controls away.
 */
#include "table/table_view.h"

#include <QtDebug>

#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/tile_drawing.h"
#include "table/web_pages.h"

namespace {

const QString kGif = QStringLiteral("GIF");

MainForm* Form(Client& c) { return c.display.form; }

void LoadButtonPicture(Client& c, int button, int entry) {
  MainForm* f = Form(c);
  // With three pictures, entries 0 to 2 load; -1 or 3 leaves the button with the picture it has.
  if (!f || entry < 0 || entry >= static_cast<int>(c.display.ButtonPictures.size())) return;
  if (forms::Image* b = f->AnNiu.Find(button)) LoadResourcePicture(c, c.display.ButtonPictures[entry], kGif, b);
}

}  // namespace

void ShowSystemLine(Client& c, const QString& text) {
  if (MainForm* f = Form(c)) {
    f->Sysmsg(0).Clear();
    f->Sysmsg(0).AddItem(text);
  }
}

void ClearSystemLines(Client& c) {
  if (MainForm* f = Form(c)) {
    f->Sysmsg(0).Clear();
    f->Sysmsg(1).Clear();
  }
}

void MinimizeTableWindow(Client& c) {
  // OR-ing the flag in keeps the other state bits, so a maximized window is still maximized when
  // it is restored.
  if (MainForm* f = Form(c)) f->setWindowState(f->windowState() | Qt::WindowMinimized);
}

void SetTileVisible(Client& c, int image, bool visible) {
  // TileImage warns when there is no window, so leaving first keeps windowless runs from logging
  // on each call.
  if (!Form(c)) return;
  if (forms::Image* tile = TileImage(c, image, "SetTileVisible")) tile->SetVisible(visible);
}

void ToggleTileVisible(Client& c, int image) {
  if (!Form(c)) return;
  if (forms::Image* tile = TileImage(c, image, "ToggleTileVisible")) tile->SetVisible(!tile->Visible());
}

void ShowChatButtonPicture(Client& c, int entry) { LoadButtonPicture(c, 1, entry); }

void ShowStartButtonPicture(Client& c, int entry) { LoadButtonPicture(c, 2, entry); }

void ShowCountdownFigure(Client& c, int16_t value) {
  MainForm* f = Form(c);
  if (!f) return;
  f->Number->SetCaption(QString::number(value));
  // 5 turns red and 6 is still green; zero and negative values are red too.
  f->Number->SetForeColor(value <= 5 ? QColor(255, 0, 0) : QColor(0, 255, 0));
}

void PlaceLocalCountdown(Client& c) {
  MainForm* f = Form(c);
  if (!f) return;
  const double sx = c.display.ScaleX, sy = c.display.ScaleY;
  // The clock moves first because the figure's place is read from its new Left and Top. At ScaleX
  // 1.5 the figure stands 72 to the right of the clock's left edge.
  f->Time_Img->SetLeft(f->Imgwealth->Left());
  f->Time_Img->SetTop(f->Imgwealth->Top() + 200 * sy);
  f->Number->SetLeft(f->Time_Img->Left() + 48 * sx);
  f->Number->SetTop(f->Time_Img->Top() + 5 * sy);
}

void ShowCountdown(Client& c, int16_t seconds, FirstFigure colour) {
  MainForm* f = Form(c);
  if (!f) return;
  ShowCountdownFigure(c, seconds);
  // ShowCountdownFigure has already coloured the figure by value, so this must come after it; a
  // countdown starting at 5 then opens green instead of red.
  if (colour == FirstFigure::Green) f->Number->SetForeColor(QColor(0, 255, 0));
  f->Number->SetVisible(true);
  f->Time_Img->SetVisible(true);
  // The control raised last ends on top: in the other order the clock would cover the figure.
  f->Time_Img->ZOrder(forms::BringToFront);
  f->Number->ZOrder(forms::BringToFront);
}

void HideCountdown(Client& c) {
  if (MainForm* f = Form(c)) {
    f->Time_Img->SetVisible(false);
    f->Number->SetVisible(false);
  }
}

void HideClaimBubble(Client& c, int16_t index) {
  MainForm* f = Form(c);
  if (!f) return;
  if (forms::Image* bubble = f->Speak.Find(index)) bubble->SetVisible(false);
  // The words go even when no bubble has this index.
  f->Words->SetVisible(false);
}

void ShowSeatChangePanel(Client& c, const QString& caption, const QString& page) {
  MainForm* f = Form(c);
  if (!f) return;
  // Picture, caption and browser are raised in this order, so the browser ends on top of the other
  // two.
  f->ImgShuffle->ZOrder(forms::BringToFront);
  f->ImgShuffle->SetVisible(true);
  f->LblShuffle->ZOrder(forms::BringToFront);
  f->LblShuffle->SetVisible(true);
  f->LblShuffle->SetCaption(caption);
  // Shown before the navigation: a navigation that fails at once hides it again.
  f->WebBrowser2->ZOrder(forms::BringToFront);
  f->WebBrowser2->SetVisible(true);
  NavigateWebPanel(c, platform::WebPanel::SeatChange, page);
}

void ShowShuffleCaption(Client& c, const QString& caption) {
  if (MainForm* f = Form(c)) f->LblShuffle->SetCaption(caption);
}

void HideSeatChangePanel(Client& c) {
  if (MainForm* f = Form(c)) {
    f->LblShuffle->SetVisible(false);
    f->ImgShuffle->SetVisible(false);
    f->WebBrowser2->SetVisible(false);
  }
}

void ClearSeatDisplays(Client& c) {
  // Runs before the window check, so the boards are cleared even without a window; an unset
  // callback is skipped.
  if (c.up.ClearResultsBoards) c.up.ClearResultsBoards();
  MainForm* f = Form(c);
  if (!f) return;
  for (int k = 0; k < 4; ++k) {
    if (forms::Image* face = f->Tou.Find(k)) face->ClearPicture();
    for (forms::ControlArray<forms::Label>* labels : {&f->Nid, &f->Cash, &f->Level})
      if (forms::Label* l = labels->Find(k)) l->SetCaption(QString());
    if (forms::Image* ok = f->OK.Find(k)) ok->SetVisible(false);
  }
  for (int k = 0; k < 3; ++k)
    if (forms::Image* bubble = f->Speak.Find(k)) bubble->SetVisible(false);
  f->Words->SetVisible(false);
  f->WeXal->SetVisible(false);
  f->WeXalPiZi->SetVisible(false);
  // Puts back the picture kept in wexalImg; if that holds none, WeXal keeps its present one.
  if (const QImage* normal = f->wexalImg->Picture()) f->WeXal->SetPicture(*normal, f->wexalImg->PictureId());
  f->VQX_Image->SetVisible(false);
  f->PZ_Image->SetVisible(false);
}
