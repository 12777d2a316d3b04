#pragma once
// The two dialogs that end a stay at the table: frmExit asks whether to leave (with a warning that
// leaving costs points), frmOtherExit says that the game is over and offers the lobby or staying.
// Both are borderless translucent picture windows; the client's TableWindowsState owns them.

#include <QImage>
#include <QString>

#include "forms/controls.h"
#include "forms/window.h"

struct Client;

// A borderless dialog drawn on its background picture, shown at 200/255 and kept out of the task bar.
class PictureDialog : public forms::Window {
 public:
  PictureDialog(const char* background, int width, int height);
  // The background picture; null once removed.
  const QImage& Picture() const { return picture_; }
  void ClearPicture();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
};

class ExitDialog final : public PictureDialog {
 public:
  explicit ExitDialog(Client& client);  // the dialog's load
  forms::Label* Label1;
  forms::Label* Label2;  // the penalty warning
  forms::Image* pbCloseMe;
  forms::Image* pbCancel;
};

class OtherExitDialog final : public PictureDialog {
 public:
  explicit OtherExitDialog(Client& client);  // the dialog's load
  forms::Label* Label1;
  forms::Image* imgOK;
  forms::Image* imgCancel;
};

// Esc's exit dialog (the exit button's too, which then makes it topmost and places it over the
// table picture): hides a shown frmExit; otherwise loads it when needed, centres it over the whole
// table window, sets its warning line and shows it in front. Its topmost setting stays as it was.
void ToggleExitDialog(Client& client);
// A click on the table hides it; the boss key hides or unloads it.
void HideExitDialog(Client& client);
void UnloadExitDialog(Client& client);

// The dispatcher's game-over notice: loads frmOtherExit when needed, sets its text, makes it
// topmost, centres it over the table window and shows it. (The dispatcher then leaves the table.)
void ShowOtherExitDialog(Client& client, const QString& text);
void UnloadOtherExitDialog(Client& client);

// The buttons.
void pbCloseMe_Click(Client& client);  // leave the table and go back to the lobby
void pbCancel_Click(Client& client);
void imgOK_Click(Client& client);  // back to the lobby
void imgCancel_Click(Client& client);  // stay at the table
