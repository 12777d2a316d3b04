#pragma once
// The watch-mode twins of the table display, which the dispatcher calls in place of the play-mode
// ones while WatchMode is set.

#include <array>
#include <cstdint>

struct Client;

// Four tiles dealt or one drawn (tiles[3]) to any seat, face down.
void WatchShowDraw(Client& client, uint8_t seatBit, uint8_t count, const std::array<int16_t, 4>& tiles);
// A discard of any seat placed in its row at once. lastImage is not read.
void WatchShowDiscard(Client& client, uint8_t seatBit, int16_t tile, int16_t lastImage);
// A claim of any seat with bubble, word picture, voice and meld.
void WatchShowClaim(Client& client, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles);
