#pragma once
// The one owner of all run state. Each subsystem keeps its state in its own sub-struct; routines
// take the Client& they work on, so a test builds a fresh client in a few lines.

#include "connection/connection_state.h"
#include "dispatch/dispatch_state.h"
#include "input/input_state.h"
#include "platform/platform.h"
#include "results/results_state.h"
#include "table/table_display.h"
#include "table/table_model.h"

struct Client {
  explicit Client(platform::Platform& p) : platform(p) {}
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  platform::Platform& platform;
  ConnectionState connection;  // command line, lobby link, rings, socket
  TableModel table;  // the seats, the wall and the wild tile
  TableDisplay display;  // layout scale, picture tables, control-button flags, the table window
  DispatchState dispatch;  // per-hand counters of the command handling
  InputState input;  // the player's input
  ResultsState results;  // end-of-hand reveal and winner
  platform::Clock& clock() { return *platform.clock; }
};
