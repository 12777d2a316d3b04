#pragma once
#include <cstdint>

struct Client;

// Checks the proxy's reply collected in client.connection.ProxyRing for the request sent at step
// and sends the next request, or ends the handshake; called by the socket's data event after each
// arrival while the handshake runs.
void OnProxyReply(Client& client, uint8_t& step);
