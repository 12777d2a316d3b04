#pragma once
// The one owner of all run state. Each subsystem keeps its state in its own sub-struct; routines
// take the Client& they work on, so a test builds a fresh client in a few lines. This layer holds
// data only: the windows it names are declared, and made by the layers that own them.

#include "platform/platform.h"
#include "state/connection_state.h"
#include "state/display_state.h"
#include "state/hand_state.h"
#include "state/input_state.h"
#include "state/main_loop_state.h"
#include "state/outcome_state.h"
#include "state/reconnect_state.h"
#include "state/restore_state.h"
#include "state/results_state.h"
#include "state/seating_state.h"
#include "state/social_state.h"
#include "state/sound_state.h"
#include "state/table_state.h"
#include "state/upcalls.h"
#include "state/windows_state.h"

struct Client {
  // Wires the socket's events and fills the upcalls (session/client_wiring.cpp).
  explicit Client(platform::Platform& p);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  platform::Platform& platform;
  ConnectionState connection;  // command line, lobby link, rings, socket
  MainLoopState loop;          // the 50 ms main loop and its timers
  TableModel table;            // the seats, the wall and the wild tile
  TableDisplay display;        // layout scale, picture id tables, the table window
  SeatingState seating;        // who sits where, the seating series, the seat change
  HandState hand;              // the hand under way, the game's and the round's flags
  RestoreState restore;        // the table restore under way
  OutcomeState outcome;        // the hand's results, scores and wealth
  InputState input;            // the local player's input
  ResultsState results;        // claim display and results
  SocialState social;          // chat and the item plug-in link
  SoundState sound;            // effect files, voice folder, switches, the audio device
  ReconnectState reconnect;    // the automatic reconnect after a loss
  TableWindowsState windows;   // the frame buttons, the exit dialogs
  Upcalls up;                  // what lower layers ask of upper ones
  platform::Clock& clock() { return *platform.clock; }
};
