#pragma once
// Where the table stands in the game: the hand under way, the hands played, whether the table takes
// input, the round's flags, and what the hand start and the wild-tile command set for the wall.
// The server's hand and table commands write it (dispatch/).

#include <array>
#include <cstdint>

struct HandState {
  int16_t HandInProgress = 0;
  int16_t HandStarted = 0;
  int16_t HandsPlayed = 0;
  int16_t GameOver = 0;
  int16_t TableActive = 0;
  int16_t TableInputEnabled = 0;
  int16_t Reconnected = 0;
  int16_t IdleTimeoutLimit = 0;
  int16_t ZhahuNoticeArmed = 0;
  int16_t RoundPenaltyOff = 0;
  int16_t IndicatorWallPos = 0;
  int16_t DiceDoubling = 0;  // byte 18 of the hand start
  int16_t WildRunCount = 0;  // consecutive wild hands, from the wild-tile command
  // Tiles the server turned up in the wall, and where.
  std::array<int16_t, 5> WallRevealTiles{};
  std::array<int16_t, 5> WallRevealPositions{};
  int16_t WallRevealCount = 0;
};
