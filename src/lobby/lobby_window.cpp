/*
 * Answers the lobby's frames and starts the server connection. Frames enter through the callback
 * set by SubclassTableWindow, wait for any running pause and reach LobbyWindowProc, which reports
 * the table's state, resets it or connects. LoginPending and HandInProgress decide whether an
 * entering player may disturb the table.
 */
#include "lobby/lobby_window.h"

#include "lobby/table_reset.h"
#include "net/packet_codec.h"
#include "net/socks5_proxy.h"
#include "state/client.h"
#include "table/table_hooks.h"
#include "table/table_view.h"

namespace {

// Must run before ResetTable, which closes the socket the leave packet needs.
void LeaveIfConnected(Client& c) {
  if (!c.connection.Winsock1.Connected()) return;
  c.loop.WatchConnection = false;
  c.loop.WatchTicks = 0;
  LeaveTable(c);
}

}  // namespace

void ConnectByMode(Client& c) {
  ConnectionState& cs = c.connection;
  MainLoopState& l = c.loop;
  if (cs.ConnectMode == ConnectDirect) {
    cs.Winsock1.RemoteHost = cs.ServerHost;
    cs.Winsock1.RemotePort = cs.ServerPort;
    // A socket has to be closed before it can connect anew.
    if (cs.Winsock1.State() != platform::sckClosed) cs.Winsock1.Close();
    cs.Winsock1.Connect();
    l.TimerBong.SetEnabled(true);
    l.ConnectPending = true;
    l.ConnectTicks = 0;
  } else if (cs.ConnectMode == ConnectSocks5) {
    // The direct path's wait for a connection must not run beside the proxy handshake.
    l.ConnectPending = false;
    ConnectViaProxy(c);
  }
}

void ConnectToServer(Client& c) {
  ConnectionState& cs = c.connection;
  MainLoopState& l = c.loop;
  cs.ProxyHandshakeDone = -1;
  l.LoginPending = -1;
  l.LoginPacket[kCommandAt] = CmdLogin;
  if (cs.ConnectMode == ConnectDirect) ResetRings(c);
  l.StartupConnect = false;
  ConnectByMode(c);
  // Releases the start button, which ResetTable had latched.
  c.input.ButtonLatch[2] = 0;
  ShowStartButtonPicture(c, 4);
  HideCountdown(c);
}

qint32 LobbyWindowProc(Client& c, quint32 msg, quint32, quint32) {
  platform::LobbyLink& lobby = *c.platform.lobby;
  switch (msg) {
    case LobbyMsgBusy:
      if (lobby.Find(c.connection.LobbyTitle)) lobby.Send(c.hand.HandInProgress ? LobbyMsgBusy : LobbyMsgFree, 0, 0);
      return 0;
    case LobbyMsgEntered:
      if (!lobby.Find(c.connection.LobbyTitle)) return 0;
      // A pending login is tested first and a running hand second; neither is disturbed. Only an
      // idle table is left, reset and then reported free.
      if (c.loop.LoginPending) {
        lobby.Send(LobbyMsgLoggingIn, 0, 0);
      } else if (c.hand.HandInProgress) {
        lobby.Send(LobbyMsgBusy, 0, 0);
      } else {
        LeaveIfConnected(c);
        ResetTable(c);
        ResetTableLayout(c);
        PostToLobby(c, LobbyMsgFree);
      }
      return 0;
    case LobbyMsgFree:
      // Unlike LobbyMsgEntered, this resets even during a hand or a login.
      LeaveIfConnected(c);
      ResetTable(c);
      PostToLobby(c, LobbyMsgFree);
      return 0;
    case LobbyMsgConnect:
      ConnectToServer(c);
      return 0;
    default:
      return -1;  // the previous procedure's default processing
  }
}

void SubclassTableWindow(Client& c) {
  // A frame that comes while a pause waits (a reset of the table, say) waits for its handler.
  c.platform.lobby->onFrame = [&c](quint32 msg, quint32 w, quint32 l) {
    // The values are copied for the delayed call, and the procedure's result is dropped.
    c.clock().AfterWaits([&c, msg, w, l] { LobbyWindowProc(c, msg, w, l); });
  };
}
