#include "results/drawn_hand_board.h"

#include "core/general_helpers.h"
#include "results/hand_archive.h"
#include "results/hero_board.h"
#include "results/next_hand.h"
#include "results/score_board.h"
#include "state/client.h"

void ShowDrawnHandBoard(Client& c) {
  c.dispatch.HandInProgress = 0;
  ScoreBoard& score = ScoreWindow(c);
  HeroBoard& hero = HeroWindow(c);
  hero.Num->AddItem(PadLeft(QString::number(c.dispatch.HandsPlayed), 12));
  for (int i = 0; i < 4; ++i) {
    score.State(i).AddItem(QStringLiteral("      黄  庄"));
    score.State(i + 4).AddItem(QStringLiteral("最终分：0金币"));
    hero.Grade(i).AddItem(PadLeft(QStringLiteral("0"), 9) + QStringLiteral("金币"));
  }
  if (!c.input.BossKeyActive) {
    CentreOverTable(c, score);
    score.show();
    score.raise();
  }
  SaveHandResult(c, c.dispatch.HandsPlayed);
  ShowContinuePrompts(c);
  StartReadyCountdown(c, 15);
  c.loop.DeferPlayerLeft = 0;
}
