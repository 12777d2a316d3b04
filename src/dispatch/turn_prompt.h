#pragma once
// The server's turn prompt (CmdTurnPrompt): the countdown beside the seat whose turn it is and,
// for the local seat, the claim buttons offered and the answer state that the input reads.

#include "core/packet.h"

struct Client;

// Seat: the seat bit whose turn it is (another seat's prompt turns it into that seat's side).
// Params(0): the offer mask (ActionBits). Params(1) bit 0: too few fan to win. Byte 100: the
// countdown in seconds.
void TurnPromptCommand(Client& client, CommandRecord& cmd);
