#pragma once
// The server's deals and draws in play mode: the discard waiting in the middle moves into its
// discarder's river, then the wall images dealt or drawn move into the receiving seat's hand.

#include <array>
#include <cstdint>

struct Client;

// seatBit: the receiving seat; count: 4 for a deal, 1 for a draw; tiles: the command's four
// parameters, tile codes in their low bytes (a deal uses all four, a draw tiles[3]; only the local
// seat's are read).
void PlaceDiscardAndDeal(Client& client, uint8_t seatBit, uint8_t count, const std::array<int16_t, 4>& tiles);

