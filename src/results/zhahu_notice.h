#pragma once
// The notice that the server refused a hu for too few fan: a small borderless window over the
// table. A click on it (its text or its close mark) hides it and clears ZhahuNoticeArmed.

#include "forms/controls.h"
#include "forms/window.h"

struct Client;

class ZhahuNotice final : public forms::Window {
 public:
  explicit ZhahuNotice(Client& client);
  forms::Label* Label1;   // the notice's text
  forms::Label* imgClose;  // the close mark at the top right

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
