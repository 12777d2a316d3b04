#pragma once
// The one owner of all run state. Each subsystem keeps its state in its own sub-struct; routines
// take the Client& they work on, so a test builds a fresh client in a few lines.

#include "connection/connection_state.h"
#include "connection/main_loop_state.h"
#include "connection/reconnect.h"
#include "connection/table_windows_state.h"
#include "connection/socket_events.h"
#include "dispatch/dispatch_state.h"
#include "input/input_state.h"
#include "platform/platform.h"
#include "results/results_state.h"
#include "social/social_state.h"
#include "sound/sound_state.h"
#include "table/table_display.h"
#include "table/table_model.h"

struct Client {
  explicit Client(platform::Platform& p) : platform(p), loop(*p.clock) { WireSocketEvents(*this); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  platform::Platform& platform;
  ConnectionState connection;  // command line, lobby link, rings, socket
  MainLoopState loop;          // the 50 ms main loop and its timers
  TableModel table;  // the seats, the wall and the wild tile
  TableDisplay display;  // layout scale, picture id tables, the table window
  DispatchState dispatch;  // what the server's commands set
  InputState input;        // the local player's input
  ResultsState results;    // claim display and results
  SocialState social;      // chat and the item plug-in link
  SoundState sound;  // effect files, voice folder, switches, the audio device
  ReconnectState reconnect;  // the automatic reconnect after a loss
  TableWindowsState windows;  // the frame buttons, the exit dialogs
  platform::Clock& clock() { return *platform.clock; }
};
