#pragma once
// The settlement of a won hand: from the server's scores and result items and the seats' records,
// each seat's coins, wins, points and totals after the hand, and the sides the board's sections
// name. SettleHand only reads; ApplySettlement writes the result into the records, and the board is
// written from the settlement alone.

#include <QString>
#include <array>
#include <cstdint>

struct Client;

struct SeatSettlement {
  double startCoins = 0;    // before the hand
  double handScore = 0;     // the server's score of the hand
  double finalScore = 0;    // with the item plug-in's reward
  double coins = 0;         // after the hand (never below 0), then with the reward
  double points = 0;        // after the hand; 1 where it would fall below 0
  int32_t wins = 0, losses = 0;
  double runningTotal = 0;  // the all-hands board's total, with the reward
  double subtotal = 0;      // the board's subtotal, negative for a seat whose coin result is
  bool rewarded = false;    // the seat has reward text: its amount counts and the text is shown once
  QString rewardText;       // the reward's pieces, apart by '|'
};

struct HandSettlement {
  int winner = -1;      // the named winner, or the last side with a positive score; -1 none
  int pattern = -1;     // the winner's hu pattern code; -1 without a winner
  int firstPayer = -1;  // the first side with a negative score
  int reference = -1;   // whose sections the other columns show: the payer of a robbed kong, else the winner
  bool allZero = false; // every score 0: the board shows no subtotals
  std::array<SeatSettlement, 4> seats{};
};

// The hu pattern codes from this one on are robbed kongs.
inline constexpr int kRobbedKongPattern = 64;

HandSettlement SettleHand(const Client& client);
// The winner, the seats' counters, subtotals, scores and the all-hands totals as settled; the
// rewards' texts and amounts are spent.
void ApplySettlement(Client& client, const HandSettlement& settlement);
