#include "net/socket_events.h"

#include <QByteArray>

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
  if (c.ProxyHandshakeDone == 0) {
    for (qsizetype i = 0; i < size; ++i) {
      c.ProxyRing[c.ProxyWriteIndex] = static_cast<uint8_t>(data[i]);
      c.ProxyWriteIndex = (c.ProxyWriteIndex + 1) % kProxyRingSize;
      if (c.ProxyWriteIndex == c.ProxyReadIndex) return RestoreLobbyAndEnd(client);
    }
    OnProxyReply(client, c.SocksStep);
    return;
  }
  for (qsizetype i = 0; i < size; ++i) {
    c.ReceiveRing[c.ReceiveWriteIndex] = static_cast<uint8_t>(data[i]);
    c.ReceiveWriteIndex = (c.ReceiveWriteIndex + 1) % kRingSize;
    if (c.ReceiveWriteIndex == c.ReceiveReadIndex) return RestoreLobbyAndEnd(client);
  }
  c.ReceivePending = true;
  c.ReceiveTicks = 0;
}
