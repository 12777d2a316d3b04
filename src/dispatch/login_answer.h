#pragma once
#include "net/packet_codec.h"

struct Client;

// CmdLogin (18), the server's answer to the login packet:
//   byte 9 (Params(0)) the idle limit, byte 11 (Params(1)) the turn seconds in its low nibble,
//   byte 15 (Params(3)) 1 accepted, 2 starting the game failed, other verification failed,
//   bytes 16..115 the table's web page, single-byte to the first 0.
void HandleLoginAnswer(Client& client, const CommandRecord& cmd);
// CmdReconnectResult (29): byte 15 (Params(3)) 1 accepted, other refused.
void HandleReconnectResult(Client& client, const CommandRecord& cmd);
