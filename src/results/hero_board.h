#pragma once
// The all-hands board Hero (英雄榜): one line per hand in Num and in each side's Grade list, the
// sides' faces, names and running totals. A double-click on a line reopens that hand's board from
// the archive.

#include "forms/control_array.h"
#include "forms/controls.h"
#include "results/score_board.h"

class HeroBoard final : public ResultsWindow {
 public:
  explicit HeroBoard(Client& client);
  forms::ListBox* Num;
  forms::ControlArray<forms::ListBox> Grade;
  forms::ControlArray<forms::Image> Tou;
  forms::ControlArray<forms::Label> ID;
  forms::ControlArray<forms::Label> sumScore;
  forms::Label* Label2;
  forms::Label* Label1;
  forms::ControlArray<forms::Image> Image1;  // the close pictures

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Client& client_;
};

// The board, made hidden and translucent on first use.
HeroBoard& HeroWindow(Client& client);

// The board's opening: centred over the table, each Grade list with lines scrolled so that its last
// line is the top line, shown.
void OpenAllHandsBoard(Client& client);

// A double-click on line `line` of Num or a Grade list: the board of the hand Num lists on that
// line back from the archive, then Score centred, shown and in front. -1 (no line) loads nothing.
void ReopenHand(Client& client, int line);

// The table reset: faces, names, lists and totals of both boards emptied, both hidden.
void ClearResultsBoards(Client& client);
// Both boards hidden, their content kept.
void HideResultsBoards(Client& client);
// The table window's unload.
void UnloadResultsBoards(Client& client);
