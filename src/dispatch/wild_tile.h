#pragma once
// The server's wild tile (CmdWildTile): the wild, indicator and pizi tiles, the wild-tile panel
// with the run animation, the indicator laid on the wall and the local hand re-sorted.

#include "core/packet.h"

struct Client;

// Params(1): the run of consecutive wild hands (0 none). Params(2): the wild tile. Params(3): the
// indicator tile. Byte 16: 1 the pizi rule is on. Seat is not read.
void WildTileCommand(Client& client, CommandRecord& cmd);

// The longest wait for the run animation, in seconds: it ends sooner when the control stops or
// pauses.
inline constexpr double kWildRunWaitLimit = 10.0;
