#pragma once
// Per-hand counters of the server command handling that the table reset clears.

#include <QString>
#include <array>
#include <cstdint>

// Items 0 to 15 of a side's result messages; entry 16 counts the messages received for the side.
inline constexpr int kResultItemCount = 16;

struct DispatchState {
  int16_t SeatMessageCount = 0;
  int16_t ResultMessageCount = 0;
  int16_t HandInProgress = 0;
  std::array<std::array<int16_t, kResultItemCount + 1>, 4> ResultItems{};  // by side
  std::array<double, 4> HandScores{};  // by side

  // Start values come from the table layout.
  int16_t TableStateExpected = -1;  // the first table-information command places the countdown
  int16_t SeatingPending = 0;
  int16_t PluginShutdownPending = 0;
  int16_t ResultShowState = 0;
  std::array<double, 4> WealthPerSeat{};
  QString WealthCaption;
};
