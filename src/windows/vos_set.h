#pragma once
// The sound settings window VosSet: switches the background music, the system sounds and the
// function sounds on and off and puts the players' voices back to the dialect set. Each click
// takes effect at once; OK keeps the changes, Cancel flips back every row changed since the
// window was last closed. Nothing is written to disk.

#include <array>
#include <cstdint>

#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/window.h"

struct Client;

class VosSetWindow final : public forms::Window {
 public:
  explicit VosSetWindow(Client& client);  // the window's load

  forms::ControlArray<forms::Image> Image1;    // row labels
  forms::ControlArray<forms::Image> Command2;  // the toggles, by row
  forms::ControlArray<forms::Image> Command1;  // 0 OK, 1 Cancel

  void Command2_Click(int index);
  void Command1_Click(int index);

  // -1 while the row has been clicked an odd number of times since the window was last closed.
  const std::array<int16_t, 4>& ChangedMarks() const { return marks_; }

 private:
  void ShowSwitch(int row, int16_t on);
  void SwitchMusic(bool on);
  void DialectVoices();
  Client& client_;
  std::array<int16_t, 4> marks_{};
};

// The window, loaded on first use; it stays loaded, hidden between uses.
VosSetWindow& VosSet(Client& client);
void UnloadVosSet(Client& client);
