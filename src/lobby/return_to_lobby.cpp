/*
 * Resets the table the player has left, then swaps it for the lobby window, or ends the program if
 * that window is gone.
 */
#include "lobby/return_to_lobby.h"

#include "lobby/table_reset.h"
#include "net/lobby_calls.h"
#include "state/client.h"
#include "table/table_clearing.h"
#include "table/table_model.h"
#include "table/table_view.h"

void ResetLeftTable(Client& c) {
  c.loop.TablePrepared = 0;
  ResetTable(c);
  ResetSeats(c);
  ResetTableLayout(c);
}

bool LobbyOrEnd(Client& c) {
  if (c.platform.lobby->Find(c.connection.LobbyTitle)) return true;
  c.platform.exit->End(0);
  // Should End return, false still keeps ShowLobbyOrEnd from touching the windows.
  return false;
}

void ShowLobby(Client& c) {
  MinimizeTableWindow(c);
  RestoreLobbyWindow(c);
}

void ShowLobbyOrEnd(Client& c) {
  if (LobbyOrEnd(c)) ShowLobby(c);
}

void ReturnToLobby(Client& c) {
  ResetLeftTable(c);
  ShowLobbyOrEnd(c);
}
