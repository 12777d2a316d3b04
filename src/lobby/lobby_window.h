#pragma once
#include <QtGlobal>

#include "net/lobby_calls.h"

struct Client;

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
