/*
 * Builds the two dialogs for leaving a table and carries out their buttons. Each dialog is created
 * on its first show and kept in the client's windows state, so hiding it keeps it loaded for the
 * next show. Texts that depend on the game are set again at each show. The button handlers work on
 * the Client: they change the table state first, then unload their dialog, and the two that leave
 * end by showing the lobby.
 */
#include "windows/exit_dialogs.h"

#include <QPainter>

#include "lobby/lobby_window.h"
#include "lobby/return_to_lobby.h"
#include "lobby/table_reset.h"
#include "net/reconnect.h"
#include "plugin/item_plugin_link.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_hooks.h"
#include "table/table_view.h"

using forms::Image;
using forms::Label;

namespace {

const QColor kTextColor(255, 255, 192);  // &HC0FFFF
const QString kGif = QStringLiteral("GIF");

Label* DialogLabel(forms::Window* on, double l, double t, double w, double h, bool bold) {
  auto* label = new Label(on);
  label->Move(l, t, w, h);
  label->SetBackStyle(forms::BackTransparent);
  label->SetForeColor(kTextColor);
  label->SetFontName(QStringLiteral("宋体"));
  label->SetFontSize(14.25);
  label->SetFontBold(bold);
  return label;
}

Image* DialogButton(forms::Window* on, double l, double t, double w, double h) {
  auto* button = new Image(on);
  button->SetStretch(true);
  button->Move(l, t, w, h);
  button->SetMousePointer(forms::PointerCustom);
  return button;
}

// The entry is a zero-based index into DialogButtonPictures and is not range-checked; the callers
// here pass 0 for leaving and 2 for cancelling.
void LoadDialogButton(Client& c, Image* button, int entry) {
  LoadResourcePicture(c, c.display.DialogButtonPictures[static_cast<size_t>(entry)], kGif, button);
}

// Half of the size difference is added to the table's corner: a table 1000 wide at x = 100 puts a
// dialog 319 wide at 100 + 681 / 2 = 440. Without a table form the dialog stays where it is.
void CentreOverTable(Client& c, QWidget& dialog) {
  MainForm* f = c.display.form;
  if (!f) return;
  const QRect table = f->geometry();
  dialog.move(table.x() + (table.width() - dialog.width()) / 2, table.y() + (table.height() - dialog.height()) / 2);
}

// A running hand is tested first, so its text wins over the unfinished round's. Between hands the
// round warning needs at least one hand played and RoundPenaltyOff not set.
void SetExitWarning(Client& c, Label& warning) {
  const HandState& d = c.hand;
  if (d.HandInProgress && !c.connection.WatchMode) {
    warning.SetCaption(QStringLiteral("游戏正在进行，逃跑会扣分！"));
    warning.SetVisible(true);
  } else if (d.HandsPlayed > 0 && !d.RoundPenaltyOff) {
    warning.SetCaption(QStringLiteral("您未打完一圈，逃跑会扣分！"));
    warning.SetVisible(true);
  } else {
    warning.SetVisible(false);
  }
}

}  // namespace

void ExitDialogDeleter::operator()(ExitDialog* dialog) const { delete dialog; }
void OtherExitDialogDeleter::operator()(OtherExitDialog* dialog) const { delete dialog; }

PictureDialog::PictureDialog(const char* background, int width, int height) {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  SetCaption(QStringLiteral("退出"));
  resize(width, height);
  // paintEvent draws the picture unscaled from the top left corner, so width and height have to
  // fit the picture.
  picture_ = DesignPicture(background);
  SetAlpha(200);
}

void PictureDialog::ClearPicture() {
  picture_ = QImage();
  update();
}

void PictureDialog::paintEvent(QPaintEvent*) {
  // After ClearPicture nothing is drawn here, and the labels and buttons stand on the plain
  // window.
  if (picture_.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

ExitDialog::ExitDialog(Client& c) : PictureDialog("exit_dialog.gif", 320, 180) {
  Label2 = DialogLabel(this, 8, 32, 289, 22, true);
  Label2->SetCaption(QStringLiteral("游戏正在进行，逃跑会扣分！"));
  Label2->SetAlignment(forms::AlignCenter);
  Label1 = DialogLabel(this, 48, 64, 233, 22, true);
  Label1->SetCaption(QStringLiteral("您真的要退出吗？"));
  Label1->SetAlignment(forms::AlignCenter);
  pbCloseMe = DialogButton(this, 48, 112, 65, 30);
  LoadDialogButton(c, pbCloseMe, 0);
  pbCancel = DialogButton(this, 184, 112, 65, 30);
  LoadDialogButton(c, pbCancel, 2);
  // A first setting for the running hand alone; ToggleExitDialog decides text and visibility anew
  // before each show.
  Label2->SetVisible(c.hand.HandInProgress && !c.connection.WatchMode);
  // The picture is loaded once, in the base constructor, so a dialog created while ShuffleShown is
  // set stays without it until it is unloaded and created again.
  if (c.loop.ShuffleShown) ClearPicture();
  // The handlers hold the Client by reference, so it must outlive the dialog.
  pbCloseMe->Click = [&c] { pbCloseMe_Click(c); };
  pbCancel->Click = [&c] { pbCancel_Click(c); };
}

OtherExitDialog::OtherExitDialog(Client& c) : PictureDialog("other_exit_dialog.gif", 319, 180) {
  // The label starts without a caption; ShowOtherExitDialog gives it one before the dialog
  // appears.
  Label1 = DialogLabel(this, 32, 40, 257, 44, false);
  imgOK = DialogButton(this, 48, 112, 70, 30);
  imgOK->SetPicture(DesignPicture("other_exit_ok.gif"), -1);
  imgCancel = DialogButton(this, 168, 112, 70, 30);
  imgCancel->SetPicture(DesignPicture("other_exit_cancel.gif"), -1);
  imgOK->Click = [&c] { imgOK_Click(c); };
  imgCancel->Click = [&c] { imgCancel_Click(c); };
}

void ToggleExitDialog(Client& c) {
  // A reference to the owning pointer itself, so the reset below stores the new dialog in the
  // client's state.
  auto& dialog = c.windows.frmExit;
  if (dialog && dialog->isVisible()) {
    dialog->hide();
  } else {
    if (!dialog) dialog.reset(new ExitDialog(c));
    if (const MainForm* f = c.display.form) {
      const QRect table = f->geometry();  // the whole table window, not its picture
      dialog->move(table.x() + (table.width() - dialog->width()) / 2, table.y() + (table.height() - dialog->height()) / 2);
    }
    // The hand may have started or ended since the dialog was loaded, so the warning is worked out
    // at each show.
    SetExitWarning(c, *dialog->Label2);
    dialog->show();
    dialog->raise();
  }
}

void HideExitDialog(Client& c) {
  if (c.windows.frmExit) c.windows.frmExit->hide();
}

void UnloadExitDialog(Client& c) { forms::UnloadWindow(c.windows.frmExit); }

void ShowOtherExitDialog(Client& c, const QString& text) {
  auto& dialog = c.windows.frmOtherExit;
  // A second notice reuses a dialog that is still loaded and replaces its text.
  if (!dialog) dialog.reset(new OtherExitDialog(c));
  dialog->Label1->SetCaption(text);
  dialog->SetTopmost(true);
  CentreOverTable(c, *dialog);
  dialog->show();
}

void UnloadOtherExitDialog(Client& c) { forms::UnloadWindow(c.windows.frmOtherExit); }

void pbCancel_Click(Client& c) { UnloadExitDialog(c); }

void pbCloseMe_Click(Client& c) {
  // The automatic reconnect stops before anything else: the waits below handle events, and an
  // attempt made in one of them would take the player back to the table being left.
  UnloadReconnectForm(c);
  if (c.social.ItemPluginState > 0) {
    // The plug-in is called while the player is still at the table; the short wait then handles
    // events before LeaveTable runs.
    ItemPluginUpdataMyProp(c, false);
    platform::WaitSeconds(c.clock(), 0.25f);
  }
  LeaveTable(c);
  // Still connected: the connection watch goes off first, so the close is no drop to reconnect after.
  if (c.connection.Winsock1.Connected()) {
    c.loop.WatchConnection = false;
    c.loop.WatchTicks = 0;
  }
  ResetLeftTable(c);
  // Events handled during the wait may have unloaded the dialog, so the pointer is tested before
  // use.
  if (c.windows.frmExit) c.windows.frmExit->Label2->SetVisible(false);
  UnloadExitDialog(c);
  ShowLobbyOrEnd(c);
}

void imgOK_Click(Client& c) {
  // With no hands played, SetExitWarning no longer finds an unfinished round. LeaveTable is not
  // called here, since the dispatcher leaves the table after giving the notice.
  c.hand.HandsPlayed = 0;
  ResetLeftTable(c);
  UnloadOtherExitDialog(c);
  ShowLobbyOrEnd(c);
}

// The player stays, so the table is not reset; clearing HandsPlayed keeps the finished game from
// raising the unfinished round warning later.
void imgCancel_Click(Client& c) {
  c.hand.GameOver = -1;  // the start button now goes back to the lobby
  c.hand.HandsPlayed = 0;
  UnloadOtherExitDialog(c);
}
