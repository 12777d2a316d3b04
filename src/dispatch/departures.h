#pragma once
#include "net/packet_codec.h"

struct Client;

// CmdPlayerLeft (21): bytes 16..31 the account of the player gone (byte 16 sent one higher when
// byte 8 is 1), byte 11 1: the ready countdown runs 10 s, else 15 s.
void HandlePlayerLeft(Client& client);
// CmdServerText (22): bytes 16..215 the server's closing text (GBK).
void HandleServerText(Client& client);
// CmdPlayerReady (23): Params(3) 1 ready, bytes 16..31 the account.
void HandlePlayerReady(Client& client, const CommandRecord& cmd);
