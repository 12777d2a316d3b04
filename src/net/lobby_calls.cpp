/*
 * Each call looks the lobby window up by its title before it sends. A missing lobby drops a posted
 * message but makes a restore or minimise end the program.
 */
#include "net/lobby_calls.h"

#include "state/client.h"

namespace {

void SendSysCommand(Client& client, quint32 command) {
  const QString title = client.connection.LobbyTitle.trimmed();
  if (title.isEmpty()) return;
  platform::LobbyLink& lobby = *client.platform.lobby;
  if (!lobby.Find(title) || !lobby.Send(WM_SYSCOMMAND_MSG, command, 0)) client.platform.exit->End(0);
}

}  // namespace

void PostToLobby(Client& client, quint32 msg) {
  platform::LobbyLink& lobby = *client.platform.lobby;
  if (lobby.Find(client.connection.LobbyTitle)) lobby.Send(msg, 0, 0);
}

void RestoreLobbyWindow(Client& client) { SendSysCommand(client, SC_RESTORE_CMD); }

void MinimizeLobbyWindow(Client& client) { SendSysCommand(client, SC_MINIMIZE_CMD); }

void RestoreLobbyAndEnd(Client& client) {
  RestoreLobbyWindow(client);
  // The restore may already have ended the program because the lobby was gone; End is then not
  // called twice.
  if (!client.platform.exit->Ended()) client.platform.exit->End(0);
}
