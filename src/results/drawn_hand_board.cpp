#include "results/drawn_hand_board.h"

#include "core/general_helpers.h"
#include "results/hand_archive.h"
#include "results/hand_result.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "social/item_plugin_link.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

const QString kCoins = QStringLiteral("金币");

// A side's column: the drawn-hand line, then its reward lines, whose amount joins its totals.
void FillColumn(Client& c, ScoreBoard& score, HeroBoard& hero, int i) {
  const size_t u = size_t(i);
  DispatchState& d = c.dispatch;
  ResultsState& r = c.results;
  forms::ListBox& list = score.State(i);
  list.AddItem(QStringLiteral("      黄  庄"));
  d.HandScores[u] = 0;
  if (!r.ScoreInfoTexts[u].isEmpty()) {
    list.AddItem(QString());
    for (const QString& piece : r.ScoreInfoTexts[u].split(QChar('|'))) list.AddItem(piece);
    list.AddItem(QString());
    d.HandScores[u] += r.ScoreInfoAmounts[u];
    d.SeatInfo[u].Coins += r.ScoreInfoAmounts[u];
    r.RunningTotals[u] += r.ScoreInfoAmounts[u];
    r.ScoreInfoAmounts[u] = 0;
    r.ScoreInfoTexts[u].clear();
    r.ScoreInfoNames = {};
  }
  if (MainForm* f = c.display.form; f && f->Cash.Exists(i)) f->Cash(i).SetCaption(BoardNumber(d.SeatInfo[u].Coins) + kCoins);
  score.State(i + 4).AddItem(QStringLiteral("最终分：") + BoardNumber(d.HandScores[u]) + kCoins);
  hero.Grade(i).AddItem(PadLeft(BoardNumber(d.HandScores[u]), 9) + kCoins);
  hero.sumScore(i).SetCaption(BoardNumber(r.RunningTotals[u]) + kCoins);
}

void StartNextHandCountdown(Client& c) {
  c.loop.ReadyCountdownActive = true;
  c.loop.ReadyTicks = 0;
  c.loop.Countdown = 15;
  if (MainForm* f = c.display.form) {
    f->Number->SetCaption(QStringLiteral("15"));
    f->Number->SetForeColor(QColor(0, 255, 0));
    f->Number->SetVisible(true);
    f->Time_Img->SetVisible(true);
    f->Time_Img->ZOrder(forms::BringToFront);
    f->Number->ZOrder(forms::BringToFront);
  }
}

}  // namespace

void ShowDrawnHandResults(Client& c) {
  DispatchState& d = c.dispatch;
  d.HandInProgress = 0;
  ScoreBoard& score = ScoreWindow(c);
  HeroBoard& hero = HeroWindow(c);
  hero.Num->AddItem(PadLeft(QString::number(d.HandsPlayed), 12));
  for (int i = 0; i < 4; ++i) FillColumn(c, score, hero, i);
  if (!c.input.BossKeyActive) {
    CentreOverTable(c, score);
    score.show();
  }
  SaveHandResult(c, d.HandsPlayed);
  if (d.PluginShutdownPending == -1) {
    if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 0);
    d.ResultShowState = 0;
  } else {
    d.ResultShowState = 2;
  }
  MainForm* f = c.display.form;
  if (f) {
    f->Sysmsg(0).Clear();
    f->Sysmsg(0).AddItem(QStringLiteral("请点击【继续】按钮继续游戏！"));
  }
  c.input.ButtonLatch[2] = 0;
  c.loop.TablePrepared = 0;
  if (f) {
    f->Sysmsg(1).Clear();
    f->Sysmsg(1).AddItem(QStringLiteral("游戏将在15秒内开始"));
  }
  if (!c.connection.WatchMode) StartNextHandCountdown(c);
}
