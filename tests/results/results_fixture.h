#pragma once
// A shown table window with the four seats' players and a program folder of the test's own, and
// helpers that set the result data the hand-end messages would set.
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "results/hand_result.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "state/client.h"
#include "table/table_fixture.h"

struct ResultsTable : LaidOutTable {
  explicit ResultsTable(float scale = 1.0f) : LaidOutTable(scale) {
    client.connection.ProgramFolder = folder.path();
    form.move(0, 0);
    form.show();
    for (int s = 0; s < 4; ++s) {
      PlayerInfo& info = client.seating.SeatInfo[size_t(s)];
      info.Nickname = QStringLiteral("p%1").arg(s);
      info.BracketText = QStringLiteral("b%1").arg(s);
      info.Coins = 1000;
      info.Points = 50;
      client.seating.SeatDisplay[0][size_t(s)] = info.Nickname;
      client.seating.SeatDisplay[1][size_t(s)] = QString::number(s);
      for (int k = 0; k < 16; ++k) client.outcome.ResultItems[size_t(s)][size_t(k)] = 0;
      client.outcome.ResultItems[size_t(s)][13] = 1;  // coins
    }
    client.hand.HandsPlayed = 1;
  }
  // An ordinary win of side `winner` with pattern `pattern`; side `payer` pays `amount`, the others 0.
  void Win(int winner, int pattern, int payer, double amount) {
    OutcomeState& d = client.outcome;
    client.results.WinnerSide = int16_t(winner);
    d.ResultItems[size_t(winner)][0] = int16_t(pattern);
    for (int s = 0; s < 4; ++s) {
      const double score = s == winner ? amount : s == payer ? -amount : 0;
      d.HandScores[size_t(s)] = score;
      d.HandSubtotals[size_t(s)] = std::abs(score) / 2;
      client.table.SeatTable[size_t(s)].CoinResult = int64_t(score);
    }
  }
  QStringList Lines(int list) const {
    QStringList out;
    forms::ListBox& l = client.results.Score->State(list);
    for (int j = 0; j < l.ListCount(); ++j) out << l.List(j);
    return out;
  }
  QStringList HeroLines(forms::ListBox& l) const {
    QStringList out;
    for (int j = 0; j < l.ListCount(); ++j) out << l.List(j);
    return out;
  }
  ScoreBoard& Score() { return *client.results.Score; }
  HeroBoard& Hero() { return HeroWindow(client); }
  QString ArchivePath() const { return folder.path() + QStringLiteral("/info.vqx"); }

  QTemporaryDir folder;
};
