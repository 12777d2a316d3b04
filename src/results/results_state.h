#pragma once
#include <array>
#include <cstdint>

// State of the claim display and the hand results that other subsystems read.
struct ResultsState {
  std::array<std::array<int16_t, 3>, 18> RevealedTiles{};  // rows by sides 1-3
  int16_t WinnerSide = -1;
  int16_t BubbleVisible = 0;
  int16_t BubbleIndex = 0;
};
