#pragma once
// The table window's frame buttons and its two leaving dialogs.

#include <cstdint>
#include <memory>

class ExitDialog;
class OtherExitDialog;

struct ExitDialogDeleter {
  void operator()(ExitDialog* dialog) const;
};
struct OtherExitDialogDeleter {
  void operator()(OtherExitDialog* dialog) const;
};

struct TableWindowsState {
  // -1 while both frame buttons show their normal pictures, 0 once one shows its hover picture.
  int16_t FrameButtonsNormal = -1;
  // Loaded on first use, unloaded by their buttons; null while unloaded.
  std::unique_ptr<ExitDialog, ExitDialogDeleter> frmExit;
  std::unique_ptr<OtherExitDialog, OtherExitDialogDeleter> frmOtherExit;
};
