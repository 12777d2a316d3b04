// Where the layers are joined: a Client is born with its socket's events wired and the upcalls of
// the lower layers filled from the layers above them.

#include "input/table_keys.h"
#include "net/socket_events.h"
#include "results/chest_pick.h"
#include "results/coin_count_up.h"
#include "results/hero_board.h"
#include "session/table_window.h"
#include "state/client.h"
#include "table/table_view.h"
#include "windows/exit_dialogs.h"

Client::Client(platform::Platform& p) : platform(p), loop(*p.clock) {
  WireSocketEvents(*this);
  up.ShowSystemLine = [this](const QString& text) { ::ShowSystemLine(*this, text); };
  up.ClearSystemLines = [this] { ::ClearSystemLines(*this); };
  up.UnloadGameOverNotice = [this] { UnloadOtherExitDialog(*this); };
  up.ClearResultsBoards = [this] { ::ClearResultsBoards(*this); };
  up.UnloadTableWindow = [this] { Form_Unload(*this); };
  up.TableKeyDown = [this](int16_t key) { Pic1_KeyDown(*this, key, 0); };
  up.ChestClicked = [this](int chest) { ImgProp_Click(*this, chest); };
  up.TimerPropTick = [this] { TimerProp_Timer(*this); };
}
