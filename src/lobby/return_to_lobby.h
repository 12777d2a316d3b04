#pragma once
// How the table goes back to the lobby once the player has left it or the game is over.

struct Client;

// The leaving paths' reset: the table no longer prepared, then ResetTable, ResetSeats and
// ResetTableLayout.
void ResetLeftTable(Client& client);
// False, with the program ended, once the lobby window is gone; true while it is there.
bool LobbyOrEnd(Client& client);
// The table window minimised and the lobby window restored.
void ShowLobby(Client& client);
// ShowLobby while the lobby window is there, else the program ended.
void ShowLobbyOrEnd(Client& client);
// The table reset for leaving, then back to the lobby.
void ReturnToLobby(Client& client);
