#pragma once
// Single-tile kongs: the set-aside tile stacked beside the seat's hand by kind (red dragon, pizi,
// wild; each further kong of a kind 18 design pixels higher), or laid on the seat's peng of that
// tile; and the stacking order the stacks of sides 1 and 3 need after such a kong.

#include <cstdint>

#include "table/table_moves.h"  // the stack rows by kind in SpecialKongStacks

struct Client;

// side 0..3; tile the kong tile. The seat's tile sizes are the meld sizes the claim display set.
void ShowSingleKong(Client& client, int side, int16_t tile);
// The stacks' z-order passes of side 1 or 3 (nothing for the other sides).
void RelayerKongStacks(Client& client, int side);
