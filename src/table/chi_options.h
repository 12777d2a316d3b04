#pragma once
// The chis a sorted concealed row allows with a discard: a pure search over the seat's record.

#include <array>
#include <cstdint>

#include "core/tiles.h"
#include "state/table_state.h"

struct ChiOptions {
  int wildCount = 0;  // the wild tiles at the row's front
  bool suitRun = false;  // the row holds two or more tiles of the discard's suit
  int entries = 0;    // slots used in `rowSlots`: two per option
  // Each option's two row slots, the option below the discard first; each slot is the last tile of
  // its rank, so a pair of that rank keeps its other tile.
  std::array<int16_t, 6> rowSlots{};
};

// `seat`'s row sorted as the table shows it (wild, red, pizi tiles first, then by suit and rank);
// the wild, red and pizi tiles at its front take part in no chi. A discard whose rank is not 1..9,
// or a row without two tiles of its suit, gives no option.
ChiOptions FindChiOptions(const SeatRecord& seat, TileCode wild, TileCode tile);
