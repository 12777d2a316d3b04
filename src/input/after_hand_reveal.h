#pragma once
#include <cstdint>

struct Client;

// The after-hand tail of a press on tile image `image`: once a hand has a winner, another seat's
// face-down kong tile or a wall tile the server named turns face up; a wall tile goes to the reveal
// row in the table's middle and the tiles that lay on it drop into the gap.
void RevealHiddenTile(Client& client, int16_t image);
