/*
 * Opens the game server connection again after a loss and manages the reconnect window. Reconnect
 * fills the caller's packet with the command, session bytes and table id but does not queue it,
 * then closes the socket and connects directly or through the proxy. The window object is built on
 * the first load and kept after an unload, so later loads reuse it.
 */
#include "connection/reconnect.h"

#include "app/client.h"
#include "connection/command_line.h"
#include "connection/main_loop_display.h"
#include "connection/reconnect_window.h"
#include "connection/socks5_proxy.h"

namespace {

constexpr uint8_t kCmdReconnect = 28;
const QString kReconnecting = QStringLiteral("正在重新连接服务器...");

}  // namespace

ReconnectState::ReconnectState() = default;

ReconnectState::~ReconnectState() = default;

void DropPartialReceive(Client& client) {
  ConnectionState& c = client.connection;
  // Integer division drops the incomplete tail: 700 waiting bytes give 544, and the write index
  // moves back by 156.
  const int whole = ReceiveQueuedBytes(client) / kPacketSize * kPacketSize;
  c.ReceiveWriteIndex = (c.ReceiveReadIndex + whole) % kRingSize;
}

void Reconnect(Client& client, std::array<uint8_t, 272>& packet) {
  ConnectionState& c = client.connection;
  ClearSystemLines(client);
  ShowSystemLine(client, kReconnecting);

  packet[3] = kCmdReconnect;
  packet[kSessionBytesAt] = c.SessionBytes[0];
  packet[kSessionBytesAt + 1] = c.SessionBytes[1];
  const auto id = static_cast<uint32_t>(c.TableId);
  // The table id goes out lowest byte first, in bytes 268 to 271, unlike the command and
  // parameters in SendCommand.
  for (int i = 0; i < 4; ++i) packet[static_cast<size_t>(kTableIdAt + i)] = static_cast<uint8_t>(id >> (8 * i));

  c.ProxyHandshakeDone = -1;
  c.Winsock1.Close();
  if (c.ConnectMode == ConnectDirect) {
    // A packet cut off by the loss would misalign every packet of the new connection; the send
    // ring keeps what was queued meanwhile.
    DropPartialReceive(client);
    c.Winsock1.Connect();
    client.loop.ConnectPending = true;
    client.loop.ConnectTicks = 0;
  } else if (c.ConnectMode == ConnectSocks5) {
    client.loop.ConnectPending = false;
    ConnectViaProxy(client);
  }
}

void LoadReconnectForm(Client& client) {
  if (!client.reconnect.form) client.reconnect.form = std::make_unique<frmReconnect>(client);
  client.reconnect.form->Form_Load();
}

void UnloadReconnectForm(Client& client) {
  if (client.reconnect.form) client.reconnect.form->Form_Unload();
}

bool ReconnectFormLoaded(const Client& client) {
  return client.reconnect.form && client.reconnect.form->Loaded();
}
