#pragma once
// End-of-hand state of the claim display that the table reset clears.

#include <array>
#include <cstdint>

struct ResultsState {
  // The tiles turned up at the end of a hand: 18 rows by sides 1 to 3; 0 = empty.
  std::array<std::array<int16_t, 3>, 18> RevealedTiles{};
  int16_t WinnerSide = -1;  // RelativeSide of the hand's winner, -1 none
};
