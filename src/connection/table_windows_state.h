#pragma once
// The table window's frame buttons and its two leaving dialogs.

#include <cstdint>

struct TableWindowsState {
  // -1 while both frame buttons show their normal pictures, 0 once one shows its hover picture.
  int16_t FrameButtonsNormal = -1;
};
