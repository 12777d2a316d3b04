/*
 * Turns the login packet into a reconnect packet and opens a new connection, directly or through
 * the proxy. The window whose timers repeat the attempts is made on the first load and kept;
 * unloading only stops it.
 */
#include "net/reconnect.h"

#include "net/packet_codec.h"
#include "net/reconnect_window.h"
#include "net/socks5_proxy.h"
#include "state/client.h"

namespace {

const QString kReconnecting = QStringLiteral("正在重新连接服务器...");

}  // namespace

ReconnectState::ReconnectState() = default;

ReconnectState::~ReconnectState() = default;

void DropPartialReceive(Client& client) {
  ConnectionState& c = client.connection;
  // Division rounds down to whole packets: 600 waiting bytes give 2 * 272 = 544, so the write
  // index moves back by 56.
  const int whole = ReceiveQueuedBytes(client) / kPacketSize * kPacketSize;
  c.ReceiveWriteIndex = (c.ReceiveReadIndex + whole) % kRingSize;
}

void Reconnect(Client& client, Packet& packet) {
  ConnectionState& c = client.connection;
  client.up.ClearSystemLines();
  client.up.ShowSystemLine(kReconnecting);

  packet[kCommandAt] = CmdReconnect;
  StampSessionBytes(packet, c.SessionBytes);
  const auto id = static_cast<uint32_t>(c.TableId);
  // Lowest byte first, unlike the parameters in SendCommand: 0x01020304 is written as 4, 3, 2, 1.
  for (int i = 0; i < 4; ++i) packet[static_cast<size_t>(kTableIdAt + i)] = static_cast<uint8_t>(id >> (8 * i));

  // Any value but 0 routes arriving bytes to the receive ring; ConnectViaProxy sets 0 for its
  // handshake.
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
    // Nothing is trimmed on this path, because ConnectViaProxy empties both rings.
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
