#pragma once
// Run state of the connection subsystem: command-line settings, the lobby link, the rings.

#include <QString>

struct ConnectionState {
  QString LobbyTitle;  // the lobby window's title from the command line; blank early in start-up
};
