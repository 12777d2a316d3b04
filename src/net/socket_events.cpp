#include "net/socket_events.h"

#include <QByteArray>

#include "net/byte_ring.h"
#include "net/lobby_calls.h"
#include "net/socks5_proxy.h"
#include "state/client.h"

void WireSocketEvents(Client& client) {
  platform::WinsockControl& socket = client.connection.Winsock1;
  socket.onDataArrival = [&client](qint64 bytesTotal) { Winsock1_DataArrival(client, bytesTotal); };
  socket.onClose = [&client] { Winsock1_Close(client); };
}

void Winsock1_DataArrival(Client& client, qint64 /*bytesTotal*/) {
  const QByteArray data = client.connection.Winsock1.GetData();
  ReceiveBytes(client, data.constData(), data.size());
}

void Winsock1_Close(Client& client) { client.connection.Winsock1.Close(); }

void ReceiveBytes(Client& client, const char* data, qsizetype size) {
  if (size <= 0) return;
  ConnectionState& c = client.connection;
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  const auto count = static_cast<std::size_t>(size);
  if (c.ProxyHandshakeDone == 0) {
    if (!byte_ring::Append(c.ProxyRing, c.ProxyWriteIndex, c.ProxyReadIndex, bytes, count))
      return RestoreLobbyAndEnd(client);
    OnProxyReply(client, c.SocksStep);
    return;
  }
  if (!byte_ring::Append(c.ReceiveRing, c.ReceiveWriteIndex, c.ReceiveReadIndex, bytes, count))
    return RestoreLobbyAndEnd(client);
  c.ReceivePending = true;
  c.ReceiveTicks = 0;
}
