/*
 * Fills the score columns and the all-hands board for a hand without a winner, then shows the
 * board, archives it and starts the ready countdown. The plain variant writes fixed zero lines,
 * while the reward variant passes each side through FillRewardColumn, which also changes coins and
 * totals. Both fill Score before SaveHandResult, because the archive is read from its lists.
 */
#include "results/drawn_hand_board.h"

#include "core/general_helpers.h"
#include "results/hand_archive.h"
#include "results/hand_result.h"
#include "results/hero_board.h"
#include "results/next_hand.h"
#include "results/score_board.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

const QString kCoins = QStringLiteral("金币");

// While BossKeyActive is set the window is not shown, but the callers still archive the filled
// lists.
void ShowBoard(Client& c, ScoreBoard& score) {
  if (c.input.BossKeyActive) return;
  CentreOverTable(c, score);
  score.show();
  score.raise();
}

// A side's column with the plug-in: the drawn-hand line, then its reward lines, whose amount joins
// its totals.
void FillRewardColumn(Client& c, ScoreBoard& score, HeroBoard& hero, int i) {
  const size_t u = size_t(i);
  OutcomeState& d = c.outcome;
  ResultsState& r = c.results;
  forms::ListBox& list = score.State(i);
  list.AddItem(QStringLiteral("      黄  庄"));
  // The score starts from 0, so a reward of 50 gives HandScores 50 and lifts a running total of
  // 200 to 250.
  d.HandScores[u] = 0;
  if (!r.ScoreInfoTexts[u].isEmpty()) {
    list.AddItem(QString());
    for (const QString& piece : r.ScoreInfoTexts[u].split(QChar('|'))) list.AddItem(piece);
    list.AddItem(QString());
    d.HandScores[u] += r.ScoreInfoAmounts[u];
    c.seating.SeatInfo[u].Coins += r.ScoreInfoAmounts[u];
    r.RunningTotals[u] += r.ScoreInfoAmounts[u];
    // Emptying amount and text once they are booked keeps a later call from paying the same reward
    // again.
    r.ScoreInfoAmounts[u] = 0;
    r.ScoreInfoTexts[u].clear();
    r.ScoreInfoNames = {};
  }
  // The Cash label is optional; the coins are already booked by this point.
  if (MainForm* f = c.display.form; f && f->Cash.Exists(i)) f->Cash(i).SetCaption(CoinsText(c.seating.SeatInfo[u].Coins));
  score.State(i + 4).AddItem(QStringLiteral("最终分：") + BoardNumber(d.HandScores[u]) + kCoins);
  hero.Grade(i).AddItem(PadLeft(BoardNumber(d.HandScores[u]), 9) + kCoins);
  hero.sumScore(i).SetCaption(BoardNumber(r.RunningTotals[u]) + kCoins);
}

}  // namespace

void ShowDrawnHandBoard(Client& c) {
  c.hand.HandInProgress = 0;
  ScoreBoard& score = ScoreWindow(c);
  HeroBoard& hero = HeroWindow(c);
  hero.Num->AddItem(PadLeft(QString::number(c.hand.HandsPlayed), 12));
  for (int i = 0; i < 4; ++i) {
    score.State(i).AddItem(QStringLiteral("      黄  庄"));
    score.State(i + 4).AddItem(QStringLiteral("最终分：0金币"));
    hero.Grade(i).AddItem(PadLeft(QStringLiteral("0"), 9) + kCoins);
  }
  ShowBoard(c, score);
  SaveHandResult(c, c.hand.HandsPlayed);
  ShowContinuePrompts(c);
  StartReadyCountdown(c, 15);
  c.loop.DeferPlayerLeft = 0;
}

void ShowDrawnHandResults(Client& c) {
  HandState& d = c.hand;
  d.HandInProgress = 0;
  ScoreBoard& score = ScoreWindow(c);
  HeroBoard& hero = HeroWindow(c);
  hero.Num->AddItem(PadLeft(QString::number(d.HandsPlayed), 12));
  for (int i = 0; i < 4; ++i) FillRewardColumn(c, score, hero, i);
  ShowBoard(c, score);
  SaveHandResult(c, d.HandsPlayed);
  SettleResultShowState(c);
  ShowContinuePrompts(c);
  StartReadyCountdown(c, 15);
}
