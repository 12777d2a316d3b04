/*
 * Unloads the exit dialogs, the sound settings window and the results boards.
 */
#include "windows/other_windows.h"

#include "results/hero_board.h"
#include "windows/exit_dialogs.h"
#include "windows/vos_set.h"

void UnloadOtherWindows(Client& c) {
  UnloadExitDialog(c);
  UnloadOtherExitDialog(c);
  UnloadVosSet(c);
  UnloadResultsBoards(c);
}
