#pragma once
// The header of a table restore (CmdRestoreHeader): the table emptied, the left-hand control
// buttons locked, the dealer named, and the wild tile, indicator tile and dice kept for the seat
// messages that follow.

#include "core/packet.h"

struct Client;

// Seat: the dealer's seat bit. Params(0), Params(1): the dice; Params(2): the wild tile;
// Params(3): the indicator tile.
void ApplyRestoreHeader(Client& client, CommandRecord& cmd);
