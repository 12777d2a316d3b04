#include "connection/socks5_proxy.h"

// The proxy handshake arrives with its own work.
void ConnectViaProxy(Client&) {}
