#pragma once
// The end-of-hand reveal: the other seats' concealed tiles as the server turns them up, and, once
// the last of them has come, all four hands face up at their end-of-hand sizes with the winning
// discard beside a winner who won on a discard.

#include <array>
#include <cstdint>

struct Client;

// One reveal message of the seat seatBit: up to four tile codes in the low bytes of params, taken
// from the fourth word to the first.
void RevealHand(Client& client, uint8_t seatBit, const std::array<int16_t, 4>& params);
