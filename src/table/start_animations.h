#pragma once
// The animations that open a seating and a hand. Each runs to its end before it returns, so the
// server commands behind it wait.

#include <array>
#include <cstdint>

struct Client;

// Four face-down tiles in the middle of the table, one turned up to the local seat's wind.
// seatIndex is the bit number of the local SeatBit, 0 to 3.
void ShowSeatWindDraw(Client& client, uint8_t seatIndex);
// The compass turned to the local seat's wind; a local seat bit of 0 becomes 1.
void ShowCompass(Client& client);
// The 136 tiles of the wall appear stack by stack, face down; the lobby is told that the hand has
// started and the per-hand claim state is reset. A wall image missing from the table window
// restores the lobby window and ends the program.
void ShowWallBuilding(Client& client);
// The dice roll twice, showing the two throws (0 and 1 the first, 2 and 3 the second). A 0 becomes
// 1 in the caller's array; any other value outside 1 to 6 shows as the nearest face.
void ShowDiceRoll(Client& client, std::array<int16_t, 4>& dice);
