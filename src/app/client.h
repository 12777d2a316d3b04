#pragma once
// The one owner of all run state. Each subsystem keeps its state in its own sub-struct; routines
// take the Client& they work on, so a test builds a fresh client in a few lines.

#include "connection/connection_state.h"
#include "connection/socket_events.h"
#include "platform/platform.h"
#include "social/social_state.h"
#include "table/table_model.h"

struct Client {
  explicit Client(platform::Platform& p) : platform(p) { WireSocketEvents(*this); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  platform::Platform& platform;
  ConnectionState connection;  // command line, lobby link, rings, socket
  TableModel table;  // the seats, the wall and the wild tile
  SocialState social;  // chat, player card, item plug-in link
  platform::Clock& clock() { return *platform.clock; }
};
