#pragma once
#include <cstdint>

struct Client;

// Steps of the SOCKS5 handshake (SocksStep): odd ones are the request to send next, even ones the
// request whose reply is awaited.
inline constexpr uint8_t kSocksGreetingToSend = 1;
inline constexpr uint8_t kSocksGreetingSent = 2;
inline constexpr uint8_t kSocksAuthToSend = 3;
inline constexpr uint8_t kSocksAuthSent = 4;
inline constexpr uint8_t kSocksConnectToSend = 5;
inline constexpr uint8_t kSocksConnectSent = 6;

// How long ConnectViaProxy waits for the proxy to accept the connection.
inline constexpr int kProxyConnectTimeoutMs = 10000;

// Sends the request of step (1 greeting, 3 user and password, 5 CONNECT to ServerHost:ServerPort)
// and advances step to the one awaiting its reply.
void SendProxyStep(Client& client, uint8_t& step);
// The next reply will be collected from position 0 of ProxyRing.
void ResetProxyReceive(Client& client);

// Checks the proxy's reply collected in client.connection.ProxyRing for the request sent at step
// and sends the next request, or ends the handshake; called by the socket's data event after each
// arrival while the handshake runs.
void OnProxyReply(Client& client, uint8_t& step);

// Connects the socket to the proxy, waits until it is connected and sends the greeting; the
// handshake then goes on from the socket's data events.
void ConnectViaProxy(Client& client);
