#pragma once
// The server's new hand (CmdHandStart): flags, the wall and dice animations, the dealer and the
// wall break, the stake labels and the claim buttons put back.

#include <array>
#include <cstdint>

#include "core/packet.h"

struct Client;

struct WallBreak {
  int16_t WallFront = 0;
  int16_t WallBack = 0;
};

// Where the dice break the wall for a dealer on `dealerSide` (0..3): WallFront is the first tile
// dealt, WallBack the stack just before it. A die of 0 counts as 1; every result lies in 0..135,
// whatever the dice.
WallBreak BreakWall(int dealerSide, const std::array<int16_t, 4>& dice);

// Seat: the dealer's seat bit. Params(0..3): the two pairs of dice. Byte 18: dice doubling
// (0 off). The dice of the record are corrected in place (a 0 becomes 1).
void HandStartCommand(Client& client, CommandRecord& cmd);
