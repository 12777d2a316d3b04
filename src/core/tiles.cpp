/*
 * Checks tile codes and seat bits, and turns two seats into a screen side.
 */
#include "core/tiles.h"

#include "core/general_helpers.h"

bool IsTileCode(TileCode tile) {
  const int suit = (tile >> 4) & 0x0F;
  const int rank = tile & 0x0F;
  if (tile < 0 || tile > 0xFF || rank < 1) return false;
  switch (suit) {
    case SuitHonour: return rank <= 7;
    case SuitBamboo:
    case SuitCharacter:
    case SuitDot: return rank <= 9;
    default: return false;
  }
}

bool IsSeatBit(uint8_t bit) { return bit == 1 || bit == 2 || bit == 4 || bit == 8; }

// The & 3 wraps a negative difference: -1 becomes 3, the right side.
int RelativeSide(uint8_t localBit, uint8_t seatBit) { return (OneHotIndex(localBit) - OneHotIndex(seatBit)) & 3; }
