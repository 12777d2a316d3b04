#pragma once
// State of the player's input that the table reset clears.

#include <cstdint>

struct InputState {
  int16_t DiscardAllowed = 0;  // -1 while the local player may discard
};
