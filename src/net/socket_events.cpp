/*
 * Moves bytes from the game socket into one of two rings, chosen by ProxyHandshakeDone: 0 means
 * the proxy ring, whose replies OnProxyReply examines, and other values mean the receive ring.
 * Reads for the receive ring are limited to its room, and ReadOnWaitingBytes fetches the rest
 * later.
 */
#include "net/socket_events.h"

#include <QByteArray>

#include "net/byte_ring.h"
#include "net/lobby_calls.h"
#include "net/socks5_proxy.h"
#include "state/client.h"

// The handlers hold the client by reference, so it must outlive the socket's events.
void WireSocketEvents(Client& client) {
  platform::WinsockControl& socket = client.connection.Winsock1;
  socket.onDataArrival = [&client](qint64 bytesTotal) { Winsock1_DataArrival(client, bytesTotal); };
  socket.onClose = [&client] { Winsock1_Close(client); };
}

namespace {

// What the receive ring takes without its write index coming round to its read index.
qint64 ReceiveRoom(const ConnectionState& c) {
  // An empty ring has room for its size less 1, since one more byte would make the indices equal
  // again.
  return static_cast<qint64>(byte_ring::Room(c.ReceiveRing, c.ReceiveWriteIndex, c.ReceiveReadIndex));
}

}  // namespace

void Winsock1_DataArrival(Client& client, qint64 /*bytesTotal*/) {
  ConnectionState& c = client.connection;
  const QByteArray data = c.ProxyHandshakeDone == 0 ? c.Winsock1.GetData() : c.Winsock1.GetData(ReceiveRoom(c));
  ReceiveBytes(client, data.constData(), data.size());
}

void ReadOnWaitingBytes(Client& client) {
  ConnectionState& c = client.connection;
  if (c.ProxyHandshakeDone == 0 || c.Winsock1.BytesReceived() == 0) return;
  const QByteArray data = c.Winsock1.GetData(ReceiveRoom(c));
  if (data.isEmpty()) return;
  byte_ring::Append(c.ReceiveRing, c.ReceiveWriteIndex, c.ReceiveReadIndex,
                    reinterpret_cast<const uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
}

void Winsock1_Close(Client& client) { client.connection.Winsock1.Close(); }

void ReceiveBytes(Client& client, const char* data, qsizetype size) {
  if (size <= 0) return;
  ConnectionState& c = client.connection;
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  const auto count = static_cast<std::size_t>(size);
  // ProxySucceeded sets ProxyHandshakeDone to -1 before it calls back into this function, so bytes
  // behind the last proxy reply go to the receive ring.
  if (c.ProxyHandshakeDone == 0) {
    if (!byte_ring::Append(c.ProxyRing, c.ProxyWriteIndex, c.ProxyReadIndex, bytes, count))
      return RestoreLobbyAndEnd(client);
    OnProxyReply(client, c.SocksStep);
    return;
  }
  if (!byte_ring::Append(c.ReceiveRing, c.ReceiveWriteIndex, c.ReceiveReadIndex, bytes, count))
    return RestoreLobbyAndEnd(client);
  c.ReceivePending = true;
  // Each arrival restarts the count of quiet ticks.
  c.ReceiveTicks = 0;
}
