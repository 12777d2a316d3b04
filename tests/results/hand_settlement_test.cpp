// The settlement of a won hand on a Client without a window: who won, whose sections the board
// names, and each seat's coins, wins, points and totals after the hand.
#include <gtest/gtest.h>

#include "results/hand_settlement.h"
#include "state/client.h"
#include "support/fake_platform.h"

namespace {

using Four = std::array<double, 4>;

struct Settling {
  testing_support::FakePlatform fake;
  Client client{fake.platform};

  // Every seat starts with 100 coins, 50 points, 3 wins, 2 losses and a running total of 10.
  Settling() {
    for (PlayerInfo& info : client.seating.SeatInfo) {
      info.Coins = 100;
      info.Points = 50;
      info.Wins = 3;
      info.Losses = 2;
    }
    client.results.RunningTotals = {10, 10, 10, 10};
  }
};

}  // namespace

TEST(HandSettlement, WinnerSectionsAndEverySeatsCounters) {
  // The fields up to subtotals go into the client, the rest are expected from SettleHand. The
  // first payer is the lowest side with a negative score. The reference side, whose sections the
  // board names, is the winner, except for a robbed kong, pattern 64, where it is the first payer:
  // scores 30, -10, -20, 0 give winner 0 but reference 1.
  struct Row {
    const char* name;
    int16_t named_winner;
    int pattern_side, pattern;
    Four scores, coin_results, subtotals;
    int winner, first_payer, reference;
    bool all_zero;
    Four coins, points, subtotal;
    std::array<int, 4> wins;  // losses rise where wins do not
  } rows[] = {
      {"a named winner paid by one side", 1, 1, 2, {0, 40, 0, -40}, {0, 40, 0, -40}, {0, 20, 0, 20}, 1, 3, 1, false,
       {100, 140, 100, 60}, {50, 90, 50, 10}, {0, 20, 0, -20}, {3, 4, 3, 3}},
      {"no winner named: the last side with a positive score", -1, 2, 1, {20, 0, 10, -30}, {20, 0, 10, -30},
       {5, 0, 5, 10}, 2, 3, 2, false, {120, 100, 110, 70}, {70, 50, 60, 20}, {5, 0, 5, -10}, {4, 3, 4, 3}},
      {"a named winner that is no side", 7, 2, 1, {20, 0, 10, -30}, {20, 0, 10, -30}, {5, 0, 5, 10}, 2, 3, 2, false,
       {120, 100, 110, 70}, {70, 50, 60, 20}, {5, 0, 5, -10}, {4, 3, 4, 3}},
      {"a robbed kong names its payer's sections", 0, 0, 64, {30, -10, -20, 0}, {30, -10, -20, 0}, {0, 0, 0, 0}, 0, 1,
       1, false, {130, 90, 80, 100}, {80, 40, 30, 50}, {0, 0, 0, 0}, {4, 3, 3, 3}},
      {"all zero: no winner, subtotals as they came, a positive coin result wins", -1, 0, 1, {0, 0, 0, 0},
       {0, 5, 0, -5}, {1, 1, 1, 1}, -1, -1, -1, true, {100, 100, 100, 100}, {50, 50, 50, 50}, {1, 1, 1, 1},
       {3, 4, 3, 3}},
      {"a positive coin result does not turn a lost hand into a win", 0, 0, 1, {10, -10, 0, 0}, {10, 5, 0, 0},
       {0, 0, 0, 0}, 0, 1, 0, false, {110, 90, 100, 100}, {60, 40, 50, 50}, {0, 0, 0, 0}, {4, 3, 3, 3}},
      {"coins stop at 0, points below 0 become 1", 0, 0, 1, {150, 0, 0, -150}, {150, 0, 0, -150}, {0, 0, 0, 0}, 0, 3,
       0, false, {250, 100, 100, 0}, {200, 50, 50, 1}, {0, 0, 0, 0}, {4, 3, 3, 3}},
  };
  // In the last row side 3 goes to 100 - 150 = -50 coins, kept as 0, and 50 - 150 = -100 points,
  // kept as 1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Settling t;
    OutcomeState& d = t.client.outcome;
    t.client.results.WinnerSide = r.named_winner;
    // A winner's pattern is read from its own item 0, so it is written to the side expected to
    // win, even when that side is not named.
    d.ResultItems[size_t(r.pattern_side)][0] = int16_t(r.pattern);
    d.HandScores = r.scores;
    d.HandSubtotals = r.subtotals;
    for (size_t s = 0; s < 4; ++s) t.client.table.SeatTable[s].CoinResult = int64_t(r.coin_results[s]);
    const HandSettlement h = SettleHand(t.client);
    EXPECT_EQ(h.winner, r.winner);
    EXPECT_EQ(h.firstPayer, r.first_payer);
    EXPECT_EQ(h.reference, r.reference);
    EXPECT_EQ(h.allZero, r.all_zero);
    EXPECT_EQ(h.pattern, r.winner < 0 ? -1 : r.pattern);
    for (size_t s = 0; s < 4; ++s) {
      SCOPED_TRACE(s);
      const SeatSettlement& seat = h.seats[s];
      EXPECT_EQ(seat.startCoins, 100);
      EXPECT_EQ(seat.coins, r.coins[s]);
      EXPECT_EQ(seat.points, r.points[s]);
      // Subtotals come in unsigned and take the sign of the side's score: 20 for side 3 in the
      // first row becomes -20. When all four scores are 0 they stay as they came.
      EXPECT_EQ(seat.subtotal, r.subtotal[s]);
      EXPECT_EQ(seat.wins, r.wins[s]);
      // One counter moves per seat and hand: wins still at 3 mean that losses went from 2 to 3.
      // The score decides, and the coin result where the score is 0.
      EXPECT_EQ(seat.losses, r.wins[s] == 3 ? 3 : 2);
      EXPECT_EQ(seat.handScore, r.scores[s]);
      EXPECT_EQ(seat.finalScore, r.scores[s]);
      EXPECT_EQ(seat.runningTotal, 10 + r.scores[s]);
    }
    // Settling only reads.
    EXPECT_EQ(t.client.results.WinnerSide, r.named_winner);
    EXPECT_EQ(t.client.seating.SeatInfo[0].Coins, 100);
    EXPECT_EQ(d.HandSubtotals, r.subtotals);
  }
}

TEST(HandSettlement, TheItemRewardCountsWhereItsTextIs) {
  Settling t;
  SeatingState& d = t.client.seating;
  ResultsState& r = t.client.results;
  r.WinnerSide = 0;
  t.client.outcome.HandScores = {150, 0, 0, -150};
  r.ScoreInfoTexts[3] = QStringLiteral("gift");
  r.ScoreInfoAmounts = {0, 9, 0, 5};  // side 1's amount has no text: it does not count
  r.ScoreInfoNames[0] = QStringLiteral("chest");
  const HandSettlement h = SettleHand(t.client);
  // 100 - 150 stops at 0 and the 5 comes on top; taken together first, 100 - 145 would have ended
  // at 0.
  EXPECT_EQ(h.seats[3].coins, 5) << "the reward comes after the coins stopped at 0";
  EXPECT_EQ(h.seats[3].finalScore, -145);
  EXPECT_EQ(h.seats[3].handScore, -150);
  EXPECT_EQ(h.seats[3].runningTotal, -135);
  EXPECT_TRUE(h.seats[3].rewarded);
  EXPECT_EQ(h.seats[3].rewardText, QStringLiteral("gift"));
  EXPECT_FALSE(h.seats[1].rewarded);
  EXPECT_EQ(h.seats[1].finalScore, 0);
  EXPECT_EQ(h.seats[1].coins, 100);

  ApplySettlement(t.client, h);
  EXPECT_EQ(r.WinnerSide, 0);
  EXPECT_EQ(d.SeatInfo[3].Coins, 5);
  EXPECT_EQ(d.SeatInfo[3].Points, 1);
  EXPECT_EQ(d.SeatInfo[0].Wins, 4);
  EXPECT_EQ(d.SeatInfo[3].Losses, 3);
  // The score with the reward replaces the one that came in, so -150 becomes -145, and the running
  // total is 10 - 145 = -135.
  EXPECT_EQ(t.client.outcome.HandScores, (Four{150, 0, 0, -145}));
  EXPECT_EQ(r.RunningTotals, (Four{160, 10, 10, -135}));
  EXPECT_EQ(r.ScoreInfoAmounts, (Four{0, 9, 0, 0})) << "only the spent reward is cleared";
  EXPECT_TRUE(r.ScoreInfoTexts[3].isEmpty());
  // The names go once a reward has been spent, whichever side had it: this name was side 0's, the
  // reward side 3's.
  EXPECT_TRUE(r.ScoreInfoNames[0].isEmpty());

  // A second hand without rewards keeps the names the plug-in sends next.
  r.ScoreInfoNames[0] = QStringLiteral("next");
  // The first apply emptied side 3's text, so this settlement finds no reward and leaves the names
  // alone.
  ApplySettlement(t.client, SettleHand(t.client));
  EXPECT_EQ(r.ScoreInfoNames[0], QStringLiteral("next"));
}
