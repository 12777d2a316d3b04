#pragma once
#include <cstdint>

struct Client;

// Checks the proxy's reply collected in client.connection.ProxyRing for the request sent at step
// and sends the next request, or ends the handshake; called by the socket's data event after each
// arrival while the handshake runs.
void OnProxyReply(Client& client, uint8_t& step);

// Connects the socket to the proxy, waits until it is connected and sends the greeting; the
// handshake then goes on from the socket's data events.
void ConnectViaProxy(Client& client);
