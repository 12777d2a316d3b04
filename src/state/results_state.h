#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class ScoreBoard;
class HeroBoard;

struct ScoreBoardDeleter {
  void operator()(ScoreBoard* board) const;
};
struct HeroBoardDeleter {
  void operator()(HeroBoard* board) const;
};
class ZhahuNotice;
struct ZhahuNoticeDeleter {
  void operator()(ZhahuNotice* notice) const;
};

// Another seat's concealed kong of the hand, kept face down.
struct HiddenKong {
  int16_t Image = 0;
  int16_t Tile = 0;  // TileCode
  int16_t Side = 0;
};

// State of the claim display and the hand results that other subsystems read.
struct ResultsState {
  std::array<HiddenKong, 16> HiddenKongs{};
  uint8_t HiddenKongCount = 0;
  std::array<std::array<int16_t, 3>, 18> RevealedTiles{};  // rows by sides 1-3
  int16_t WinnerSide = -1;
  int16_t BubbleVisible = 0;
  int16_t BubbleIndex = 0;
  std::array<double, 4> RunningTotals{};  // the all-hands board's totals by side
  // The hand-score and result-items messages' parts that only the boards read.
  std::array<int16_t, 4> FanCounts{};  // by side, a signed byte
  QString PatternText;                 // the server's own name of hu pattern 8
  QString HandText;                    // one line about the hand
  // The item plug-in's score information of the hand, by side: reward lines cut by "|" and the
  // coins they bring; empty and 0 while the plug-in is not running. ScoreInfoNames holds (row, side)
  // at row * 4 + side: row 0 the name on the count-up label, row 1 the chest item lines cut by "|".
  std::array<QString, 4> ScoreInfoTexts{};
  std::array<double, 4> ScoreInfoAmounts{};
  std::array<QString, 8> ScoreInfoNames{};
  // The results board and the all-hands board, made on first use; null until then.
  std::unique_ptr<ScoreBoard, ScoreBoardDeleter> Score;
  std::unique_ptr<HeroBoard, HeroBoardDeleter> Hero;
  // The not-enough-fan notice, made on first use.
  std::unique_ptr<ZhahuNotice, ZhahuNoticeDeleter> frmZhahu;
};
