#pragma once
// The end of a hand: the four hand scores, the sixteen result items and the revealed hands with
// the named wall tiles. Each handler reads its own fields through the one packet reader.

#include "core/packet.h"

struct Client;

// CmdHandScore (9): Seat the seat scored, Params(1) 0 negates the coin result, Params(3) the fan
// count (a signed byte), bytes 16..23 the coin result (signed 64-bit little-endian), bytes 36..55
// the hand's text (read from the fourth message).
void HandScoreCommand(Client& client, CommandRecord& cmd);
// CmdResultItems (17): Seat the seat of the items, Params(0..3) four items (signed 16-bit); bytes
// 78..85 the subtotal; Params(0) 0x0108 carries the pattern text from byte 16; every fourth
// message: bytes 16..23 the hand score (low byte of Params(2) 0 negates it), the cap in bits 8..11
// of Params(3) or byte 87 = 1, the level title in the pairs of bytes 24..39.
void ResultItemsCommand(Client& client, CommandRecord& cmd);
// CmdRevealHand (15): Seat the seat revealed, Params(0..3) its concealed tiles, bytes 16..20 five
// wall tiles (read until a message of the hand has named some).
void RevealHandCommand(Client& client, CommandRecord& cmd);
