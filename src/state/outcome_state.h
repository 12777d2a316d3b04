#pragma once
// What a hand ended with: the result messages and their items, the scores and caps, the item
// plug-in's score info, where the result display stands, and the table's wealth figures. The result
// and table commands write it (dispatch/); the results boards settle and step it (results/).

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int kResultItemCount = 16;

struct OutcomeState {
  int16_t ResultShowState = 0;
  int16_t ResultMessageCount = 0;
  std::array<std::array<int16_t, 17>, 4> ResultItems{};  // items 0-15, item 16 the count
  std::array<double, 4> HandScores{};
  std::array<double, 4> HandSubtotals{};
  std::array<int16_t, 4> CapCodes{};
  int16_t ScoreInfoPending = 0;
  int16_t ScoreInfoReady = 0;
  int16_t DrawnHandItemBoard = 0;
  int16_t PluginShutdownPending = 0;
  int32_t WealthValue = 0;
  std::array<int32_t, 4> WealthPerSeat{};
  QString WealthCaption;
};
