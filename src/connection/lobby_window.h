#pragma once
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

// The table window's procedure for the lobby's frames: handles LobbyMsgBusy, LobbyMsgEntered,
// LobbyMsgFree and LobbyMsgConnect and returns 0 for them; every other message goes on unchanged
// to the previous procedure (here: it is ignored) and -1 is returned.
qint32 LobbyWindowProc(Client& client, quint32 msg, quint32 wparam, quint32 lparam);
// Makes the lobby's frames reach LobbyWindowProc.
void SubclassTableWindow(Client& client);
// Starts the connection by ConnectMode: direct (the main loop sends the login once connected),
// through the SOCKS5 proxy, or none for any other mode.
void ConnectByMode(Client& client);
// Connects to the game server with the stored settings (the lobby's connect message).
void ConnectToServer(Client& client);
