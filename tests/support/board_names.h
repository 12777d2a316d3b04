#pragma once
// The colours of the results board's four name labels, as the screen shows them.
#include <QColor>
#include <QPalette>
#include <array>

#include "results/score_board.h"

inline std::array<QColor, 4> NameColours(ScoreBoard& board) {
  std::array<QColor, 4> seen;
  for (int k = 0; k < 4; ++k) seen[static_cast<size_t>(k)] = board.ID(k).palette().color(QPalette::WindowText);
  return seen;
}

// The winner in red, the other three in green.
inline std::array<QColor, 4> WinnerMarked(int winnerSide) {
  std::array<QColor, 4> want;
  want.fill(QColor(0, 255, 0));
  want[static_cast<size_t>(winnerSide)] = QColor(255, 0, 0);
  return want;
}
