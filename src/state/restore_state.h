#pragma once
// The table restore under way: the header's dealer and dice, the wall front for each dealer side,
// the restore's own count of seat messages and what the snapshot has laid out. The restore commands
// write it (dispatch/).

#include <array>
#include <cstdint>

struct RestoreState {
  // The header's dealer and dice, and where the break puts WallFront for a dealer on each side
  // (the spectator's set-up learns the dealer's side after the header).
  uint8_t DealerSeatBit = 0;
  std::array<int16_t, 2> RestoreDice{};
  std::array<int16_t, 4> RestoreWallFront{};
  // The seat messages of the restore under way, counted apart from the seating series.
  int16_t RestoreMessageCount = 0;
  std::array<int16_t, 4> SnapshotSeatBytes{};  // each side's number of discards
  int16_t SnapshotFrontCount = 0;
  int16_t SnapshotBackCount = 0;
  int16_t SnapshotDrawn = 0;  // wall images the restore has used
  int16_t WatchViewLive = 0;  // -1 from the first finished restore on
};
