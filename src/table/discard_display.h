#pragma once
// Another seat's discard laid face up in the middle of the table, the discarder's voice, and the
// indicator tile that rides on the back end of the wall.

#include <QString>
#include <cstdint>

#include "table/table_model.h"

struct Client;

// The server's broadcast of a discard by `seatBit` (the local seat's echo included). `lastImage`
// is what the dispatcher passes along; it is not read.
void ShowOtherDiscard(Client& client, uint8_t seatBit, TileCode tile, int16_t lastImage);

// Lays the indicator tile face up on top of the wall stack at WallBack.
void ShowIndicatorTile(Client& client);

// The discard voice of `side` for `tile`, or empty for a code that has no voice. The voice fields
// come from other players' information, so a voice set or number that is not all digits gives the
// default voice.
QString DiscardVoice(const Client& client, int side, TileCode tile);
