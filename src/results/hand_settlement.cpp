/*
 * Works out a hand's result per side without touching the client, then writes it back in a second
 * step. SettleHand must run before ApplySettlement and once per hand, since the coins, scores and
 * totals it reads are the ones ApplySettlement overwrites.
 */
#include "results/hand_settlement.h"

#include <algorithm>

#include "state/client.h"

namespace {

bool IsSide(int side) { return side >= 0 && side <= 3; }

}  // namespace

HandSettlement SettleHand(const Client& c) {
  const OutcomeState& d = c.outcome;
  const ResultsState& r = c.results;
  const auto& scores = d.HandScores;
  HandSettlement out;
  out.winner = r.WinnerSide;
  if (!IsSide(out.winner)) {
    out.winner = -1;
    // The loop does not stop at a hit, so of several positive scores the highest side is taken: 0,
    // 50, 0, 30 gives side 3.
    for (int s = 0; s < 4; ++s)
      if (scores[size_t(s)] > 0) out.winner = s;
  }
  out.allZero = scores[0] == 0 && scores[1] == 0 && scores[2] == 0 && scores[3] == 0;
  // Without a winner there is no pattern to read.
  out.pattern = IsSide(out.winner) ? d.ResultItems[size_t(out.winner)][0] & 0xFF : -1;
  // Counting down leaves the lowest side with a negative score.
  for (int s = 3; s >= 0; --s)
    if (scores[size_t(s)] < 0) out.firstPayer = s;
  out.reference = out.pattern >= kRobbedKongPattern ? out.firstPayer : out.winner;

  for (size_t u = 0; u < 4; ++u) {
    const PlayerInfo& info = c.seating.SeatInfo[u];
    SeatSettlement& s = out.seats[u];
    const double score = scores[u];
    const int64_t coinResult = c.table.SeatTable[u].CoinResult;
    s.startCoins = info.Coins;
    s.handScore = score;
    // The floor of 0 applies before the reward: 100 coins, score -150 and reward 20 end at 20.
    s.coins = std::max(info.Coins + score, 0.0);
    // A side with score 0 and no positive CoinResult counts as a loss.
    const bool won = score > 0 || (score == 0 && coinResult > 0);
    s.wins = info.Wins + (won ? 1 : 0);
    s.losses = info.Losses + (won ? 0 : 1);
    s.points = info.Points + score < 0 ? 1 : info.Points + score;
    // A subtotal of 40 with CoinResult -120 becomes -40.
    s.subtotal = !out.allZero && coinResult < 0 ? -d.HandSubtotals[u] : d.HandSubtotals[u];
    s.rewarded = !r.ScoreInfoTexts[u].isEmpty();
    s.rewardText = r.ScoreInfoTexts[u];
    const double reward = s.rewarded ? r.ScoreInfoAmounts[u] : 0;
    s.finalScore = score + reward;
    s.coins += reward;
    s.runningTotal = r.RunningTotals[u] + score + reward;
  }
  return out;
}

void ApplySettlement(Client& c, const HandSettlement& settlement) {
  OutcomeState& d = c.outcome;
  ResultsState& r = c.results;
  r.WinnerSide = int16_t(settlement.winner);
  bool rewarded = false;
  for (size_t u = 0; u < 4; ++u) {
    const SeatSettlement& s = settlement.seats[u];
    PlayerInfo& info = c.seating.SeatInfo[u];
    info.Coins = s.coins;
    info.Wins = s.wins;
    info.Losses = s.losses;
    info.Points = s.points;
    d.HandSubtotals[u] = s.subtotal;
    d.HandScores[u] = s.finalScore;
    r.RunningTotals[u] = s.runningTotal;
    if (!s.rewarded) continue;
    rewarded = true;
    // Emptied so that the reward cannot be booked a second time.
    r.ScoreInfoAmounts[u] = 0;
    r.ScoreInfoTexts[u].clear();
  }
  if (rewarded)
    for (QString& name : r.ScoreInfoNames) name.clear();
}
