#pragma once
// The watch-mode twins of the table display, which the dispatcher calls in place of the play-mode
// ones while WatchMode is set. Every seat's hand stands face down, the watched seat's too.

#include <array>
#include <cstdint>

struct Client;

// Four tiles dealt or one drawn (tiles[3]) to any seat, standing face down at the end of its row,
// from WallFront, or from WallBack for the replacement draw after a kong (DrawFromFront 0).
void WatchShowDraw(Client& client, uint8_t seatBit, uint8_t count, const std::array<int16_t, 4>& tiles);
// A discard of any seat turned face up into its river at once, enlarged in the middle for a second
// once the view is live. lastImage is not read.
void WatchShowDiscard(Client& client, uint8_t seatBit, int16_t tile, int16_t lastImage);
// A claim of any seat: another seat's bubble, word picture, voice and two-second pause in the live
// view, then the meld or the winner mark, then the left or right row restacked.
void WatchShowClaim(Client& client, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles);
