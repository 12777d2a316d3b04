#pragma once
// The river grid every river tile goes through: a play-mode discard moved in at the next draw, a
// spectator's discard, and the face-down tiles of a restored table. Rows of eight per side; side 3's
// river grows toward the middle, so its stacking is rebuilt after each tile.

#include <cstdint>

struct Client;

// Puts `image` at side's next river place (RiverX, RiverY) at the river size, stacks it as a river
// tile of that side, restacks side 3's river, records the place in LastRiverX/LastRiverY and moves
// the side's next place on. TileWidth/TileHeight of the side are left at the river size. False
// (with a warning) when the side or the image does not exist.
bool PlaceRiverTile(Client& client, int side, int16_t image);

// A claim took the tile last placed in LastDiscardSide's river: that river's next place goes back
// to LastRiverX/LastRiverY and side 3 forgets its newest river image.
void TakeBackRiverTile(Client& client);

// Side 3's stacking after the model took its newest river image (PutInRiver).
void RelayerRightRiver(Client& client);
