#include "connection/socks5_proxy.h"

// The handshake is added with the proxy connection; until then no reply is examined.
void OnProxyReply(Client& /*client*/, uint8_t& /*step*/) {}
