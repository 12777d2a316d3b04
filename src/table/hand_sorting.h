#pragma once
// The order in which the table shows a seat's concealed row, and the look-up of a tile image in
// the local hand.

#include <cstdint>

struct Client;

// Sorts the `count` row slots from FirstConcealed of `side`: the wild tiles first, then the red
// dragons, then the pizi tiles, then the rest by suit (dots, characters, bamboo, honours) and rank;
// recounts WildCount, RedCount and PiziCount and repaints the pictures. Only the tile codes move;
// every slot keeps its image.
void SortHandRow(Client& client, int side, int count);

// Whether / where (the first slot, -1 none) the local concealed row holds tile image `image`.
bool HandHasTile(const Client& client, int16_t image);
int16_t HandSlotOfTile(const Client& client, int16_t image);
