#pragma once
// The notice that the server refused a hu for too few fan: a small borderless window over the
// table on its own panel picture. A click on the panel or its close box hides it and clears
// ZhahuNoticeArmed; a click on the text does nothing.

#include "forms/controls.h"
#include "forms/window.h"

struct Client;

class ZhahuNotice final : public forms::Window {
 public:
  explicit ZhahuNotice(Client& client);
  forms::Label* Label1;   // the notice's text
  forms::Image* Image1;  // the close box at the top right

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Client& client_;
};

inline constexpr int kZhahuWidth = 348, kZhahuHeight = 63;

// Loads the notice when needed, makes it topmost and shows it centred over the table picture,
// 50 screen pixels above the centre.
void ShowZhahuNotice(Client& client);
void HideZhahuNotice(Client& client);
// The click on the notice.
void ZhahuNotice_Click(Client& client);
