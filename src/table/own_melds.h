#pragma once
// The local seat's chi, peng and kongs on the table: the meld's tiles laid out left of the hand,
// a kong's fourth tile on top, and the concealed row closed up in its old order (the slots by the
// model's close-up moves in table_moves, the tiles drawn after them). The claim display updates
// the seat's counters after the call.

#include <array>
#include <cstdint>

struct Client;

using MeldTiles = std::array<int16_t, 3>;  // tile codes in their low bytes

void ShowOwnChi(Client& client, int16_t slotA, int16_t slotB, const MeldTiles& tiles);
// With no neighbouring pair of the tile in the row the table is left as it is.
void ShowOwnPeng(Client& client, const MeldTiles& tiles);
void ShowOwnExposedKong(Client& client, int16_t slot, const MeldTiles& tiles);
void ShowOwnConcealedKong(Client& client, int16_t slot, const MeldTiles& tiles);
// False when `slot` is not in the row: the row is left as it is.
bool ShowOwnSingleKong(Client& client, int16_t slot);
