#pragma once
// The table's side of the lobby link: the lobby message numbers and the three calls that find the
// lobby window by its title.

#include <QtGlobal>

struct Client;

// Lobby message numbers; each means something else in each direction.
enum LobbyMsg : quint32 {
  LobbyMsgConnect = 0x16,
  LobbyMsgEntered = 0x303,
  LobbyMsgFree = 0x400,
  LobbyMsgBusy = 0x465,
  LobbyMsgLoggingIn = 0x466,
  LobbyMsgHandStarted = 0x467,
};

inline constexpr quint32 WM_SYSCOMMAND_MSG = 0x112;
inline constexpr quint32 SC_RESTORE_CMD = 0xF120;
inline constexpr quint32 SC_MINIMIZE_CMD = 0xF020;

// Posts msg to the lobby when it is there; nothing when it is gone.
void PostToLobby(Client& client, quint32 msg);
// Restores / minimises the lobby window; nothing while LobbyTitle is blank; the program ends when the
// lobby is gone.
void RestoreLobbyWindow(Client& client);
void MinimizeLobbyWindow(Client& client);
// A fault the client cannot go on from: the lobby window is restored and the program ends.
void RestoreLobbyAndEnd(Client& client);
