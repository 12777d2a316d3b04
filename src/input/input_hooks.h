#pragma once
#include <cstdint>

struct Client;

// The table's key handler (F1 boss key, Esc, Alt then C) and the turn time-out action, as the
// table window and the main loop call them.
void Pic1_KeyDown(Client& client, int16_t& keyCode, int16_t shift);
// The after-hand tail of a press on a tile image: turns up a hidden kong tile or a named wall tile
// once a hand has a winner.
void RevealHiddenTile(Client& client, int16_t image);
