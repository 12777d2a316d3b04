#pragma once
#include "net/packet_codec.h"
#include "state/dispatch_state.h"

// Fills a player-information record from a CmdUserInfo packet; every field but VoiceVariant is
// overwritten. Fields: 16..47 nickname (mixed GBK), 48..63 face code ("m1" when empty), 64 sex,
// 72..79 location (pairs), 80..87 points, 88..95 credit, 96..103 coins (unsigned 64-bit
// little-endian), 112..127 level title (pairs), 152..167 logins, drops, wins, losses (32-bit),
// 168..183 account, 184..207 bracket text (pairs), 210..217 voice set, 218..225 voice number,
// 226..233 user id.
void DecodeSeatInfo(PlayerInfo& info, const Packet& packet);
