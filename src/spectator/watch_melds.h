#pragma once
// A spectator's melds: the tiles taken from the front of the claimer's face-down row (or its last
// tile) and laid out beside it face up, the claimed discard taken back from its river, single-tile
// kongs on the red-dragon and wild-tile stacks or on the seat's peng, and the left and right rows
// restacked. Every command is checked against the seat's 18 slots and four stack rows first; one
// that does not fit is ignored with a warning.

#include <array>
#include <cstdint>

struct Client;

// side 0..3; tiles the command's three tile codes (low bytes); TileWidth/TileHeight hold the meld
// sizes.
void WatchChiPeng(Client& client, int side, int16_t action, const std::array<int16_t, 3>& tiles);
void WatchKong(Client& client, int side, int16_t action, const std::array<int16_t, 3>& tiles);
void WatchSingleKong(Client& client, int side, int16_t tile);
// After every claim of side 1 or 3: the row hidden and shown again tile by tile, each later tile
// in front (side 1) or behind (side 3); after a single-tile kong also the seat's stacks.
void RestackWatchedRow(Client& client, int side, bool afterSingleKong);
