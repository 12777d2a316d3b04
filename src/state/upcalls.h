#pragma once
// The few things a lower layer asks of a layer above it. The lower layer calls these; the Client's
// constructor (session/client_wiring.cpp) fills them, so no lower layer includes an upper one.

#include <QString>
#include <cstdint>
#include <functional>

struct Upcalls {
  // net: the proxy and the reconnect write the table window's two-line system box.
  std::function<void(const QString&)> ShowSystemLine;
  std::function<void()> ClearSystemLines;
  // lobby: the table reset unloads the game-over notice, which may be the window whose click is
  // being handled.
  std::function<void()> UnloadGameOverNotice;
  // table: the seat displays' reset empties and hides the results boards.
  std::function<void()> ClearResultsBoards;
  // dispatch: a departure that ends the program unloads the table window first.
  std::function<void()> UnloadTableWindow;
  // plugin: the item plug-in's key requests reach the table's key handler (input); its chests'
  // clicks and the shared TimerProp's ticks are handled by the chest pick and count-up (results).
  std::function<void(int16_t)> TableKeyDown;
  std::function<void(int)> ChestClicked;
  std::function<void()> TimerPropTick;
};
