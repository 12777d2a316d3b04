// The table simulator's rule set: which hands win, which pattern they make, and what a won hand
// moves and sends.
#include <gtest/gtest.h>

#include <numeric>

#include "core/packet.h"
#include "hand_end_script.h"
#include "hand_rules.h"
#include "packet_builder.h"

namespace {

using table_sim::HuPatternOf;
using table_sim::IsAllPungs;
using table_sim::IsWinningHand;
using table_sim::Melds;
using table_sim::SeatScore;
using table_sim::Win;

// The functions under test take the wild tile as an argument, so it can be any code. No case uses
// 0x17 as an ordinary tile.
constexpr int16_t W = 0x17;  // the wild tile of these cases

// Holds only the tiles still in the hand. Melds already laid down are left out, so a winning hand
// may have 14, 11, 8, 5 or 2 tiles.
struct HandCase {
  const char* name;
  std::vector<int16_t> tiles;
  bool wins;
};

// The high digit of a tile code is its group and the low digit its rank: 0x81, 0x82, 0x83 is a
// chow, while the 0x11 group forms pungs and pairs but no chows. Most losing rows differ from a
// winning shape in one respect, so a failure points at one rule. Thirteen tiles lose by count
// alone, since sets of three and a pair always leave a remainder of two.
TEST(TableSimRules, TheHandCheck) {
  const HandCase cases[] = {
      {"four chows and pungs and a pair", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x11, 0x11, 0x11, 0x87, 0x87}, true},
      {"a wild in the pair", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x25, W}, true},
      {"two wilds as the pair", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, W, W}, true},
      {"a wild in the middle of a chow", {0x81, W, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x12, 0x12}, true},
      {"a wild below 8 and 9", {0x88, 0x89, W, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x12, 0x12}, true},
      {"a wild making a pung of honours", {0x13, 0x13, W, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x12, 0x12}, true},
      {"all wilds, after four melds", {W, W}, true},
      {"all wilds but a pair", {W, W, W, 0x85, 0x85}, true},
      {"a kong's fourth tile in a chow", {0x81, 0x81, 0x81, 0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x29, 0x29}, true},
      {"one tile short of a set", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x25, 0x27}, false},
      {"honours make no chow", {0x11, 0x12, 0x13, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x85, 0x85}, false},
      {"a chow does not wrap from 9 to 1", {0x88, 0x89, 0x81, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x85, 0x85}, false},
      {"no chow across suits", {0x88, 0x89, 0x41, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x22, 0x23, 0x24, 0x85, 0x85}, false},
      {"seven pairs are not a win here", {0x81, 0x81, 0x84, 0x84, 0x87, 0x87, 0x42, 0x42, 0x45, 0x45, 0x48, 0x48, 0x23, 0x23}, false},
      {"thirteen tiles are no full hand", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x11, 0x11, 0x11, 0x87}, false},
  };
  // The checks do not stop at the first mismatch, so one run names every case that fails.
  for (const HandCase& c : cases) EXPECT_EQ(IsWinningHand(c.tiles, W), c.wins) << c.name;
}

TEST(TableSimRules, PatternsOfWinningHands) {
  // Each meld is given by its kind count and one tile. The tile tells the suit, which matters for
  // a one-suit hand, and the kind decides whether all pungs is still possible.
  Melds none;
  Melds pungOfDots;
  pungOfDots.pungs = 1;
  pungOfDots.tiles = {0x85};
  Melds chowOfDots;
  chowOfDots.chows = 1;
  chowOfDots.tiles = {0x81};
  Melds pungOfBamboo;
  pungOfBamboo.pungs = 1;
  pungOfBamboo.tiles = {0x25};
  // The same eleven tiles give 6 with a pung beside them and 3 with a chow, so the melds take part
  // in the choice and not just the hand. In the last row the tiles are those of the first, and
  // only kongDraw lifts the pattern from 1 to 17.
  struct Row {
    const char* name;
    std::vector<int16_t> tiles;
    Melds melds;
    bool kongDraw;
    int pattern;
  } rows[] = {
      {"mixed suits", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x11, 0x11, 0x11, 0x87, 0x87}, none, false, 1},
      {"all pungs", {0x81, 0x81, 0x81, 0x44, 0x44, 0x44, 0x27, 0x27, W, 0x11, 0x11, 0x11, 0x87, 0x87}, none, false, 2},
      {"one suit", {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x81, W}, pungOfDots, false, 3},
      {"one suit of pungs", {0x81, 0x81, 0x81, 0x83, 0x83, 0x83, 0x87, 0x87, 0x87, 0x89, 0x89}, pungOfDots, false, 6},
      {"a chow meld is no all-pungs hand", {0x81, 0x81, 0x81, 0x83, 0x83, 0x83, 0x87, 0x87, 0x87, 0x89, 0x89}, chowOfDots, false, 3},
      {"a meld of another suit is no one-suit hand", {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x81, 0x81}, pungOfBamboo, false, 1},
      {"on a kong's replacement draw", {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x11, 0x11, 0x11, 0x87, 0x87}, none, true, 17},
  };
  for (const Row& r : rows) {
    // The pattern is only meaningful for a winning hand, so a row with a mistyped tile stops here
    // instead of giving a misleading pattern.
    ASSERT_TRUE(IsWinningHand(r.tiles, W)) << r.name;
    EXPECT_EQ(HuPatternOf(r.tiles, r.melds, W, r.kongDraw), r.pattern) << r.name;
  }
  // The wild completes 0x27, 0x27 to a pung. In the second hand a single chow, 0x81 to 0x83, is
  // enough to refuse it.
  EXPECT_TRUE(IsAllPungs({0x81, 0x81, 0x81, 0x44, 0x44, 0x44, 0x27, 0x27, W, 0x11, 0x11, 0x11, 0x87, 0x87}, W));
  EXPECT_FALSE(IsAllPungs({0x81, 0x82, 0x83, 0x44, 0x44, 0x44, 0x27, 0x27, 0x27, 0x11, 0x11, 0x11, 0x87, 0x87}, W));
}

// Result items of one seat as the sixteen messages carry them, and the hand score of its fourth.
struct SentSeat {
  // Four messages of four items each, in the order they arrive.
  std::array<int16_t, 16> items{};
  qint64 handScore = 0, coinResult = 0;
  int fans = 0;
};

// Reads eight bytes with the lowest first, starting from the highest. The value is built unsigned
// and converted only at the end, so a negative one comes back intact: D8 followed by seven FF
// bytes gives -40.
qint64 Signed64(const QByteArray& p, int at) {
  quint64 v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<quint8>(p[at + i]);
  return static_cast<qint64>(v);
}

// Cuts the byte stream into packets of kPacketSize and sorts their contents by seat, so the test
// checks what would be sent and not the simulator's own structures. The reveal count comes back
// through the reference, which is reset first.
std::array<SentSeat, 4> ReadBack(const QByteArray& bytes, int& reveals) {
  std::array<SentSeat, 4> seats{};
  std::array<int, 4> messages{};
  reveals = 0;
  for (qsizetype at = 0; at < bytes.size(); at += kPacketSize) {
    const QByteArray p = bytes.mid(at, kPacketSize);
    const int seat = static_cast<quint8>(p[6]);
    // Packets name a seat by its bit, 1, 2, 4 or 8, and the arrays use 0 to 3. Anything other than
    // 2, 4 or 8 counts as seat 0.
    const size_t i = seat == 8 ? 3 : seat == 4 ? 2 : seat == 2 ? 1 : 0;
    // These numbers have the high byte first, the opposite of Signed64. Parameter k lies at bytes
    // 8 + 2k and 9 + 2k, so four of them fill bytes 8 to 15 and the 64-bit score follows at 16.
    auto param = [&](int k) { return static_cast<int16_t>((static_cast<quint8>(p[8 + 2 * k]) << 8) | static_cast<quint8>(p[9 + 2 * k])); };
    switch (p[3]) {
      case CmdRevealHand: ++reveals; break;
      case CmdHandScore:
        EXPECT_EQ(p[11], 1) << "the coin result stands as sent";
        seats[i].coinResult = Signed64(p, 16);
        seats[i].fans = static_cast<qint8>(p[15]);
        break;
      case CmdResultItems: {
        // The packets are told apart only by their order within a seat: message m brings items 4m
        // to 4m + 3. Item 13 is thus the second number of the fourth message, the one that also
        // carries the hand score.
        const int m = messages[i]++;
        for (int k = 0; k < 4; ++k) seats[i].items[static_cast<size_t>(4 * m + k)] = param(k);
        if (m == 3) seats[i].handScore = Signed64(p, 16);
        break;
      }
      default: ADD_FAILURE() << "command " << int(p[3]);
    }
  }
  // Catches a seat that was left out or received too few messages, whose items would otherwise
  // read as zeros.
  for (int n : messages) EXPECT_EQ(n, 4);
  return seats;
}

// For each winning kind: the coins of the four seats (seat bits 1, 2, 4, 8) and the items sent.
TEST(TableSimRules, TheScoringTable) {
  // Seats are passed as bits, and a discarder of 0 means the winner drew the tile. Only the kong
  // counts of the melds are filled in, as the pattern is given and not worked out from tiles.
  auto win = [](uint8_t winner, uint8_t discarder, uint8_t dealer, int pattern, bool hard, int exposed, int concealed) {
    Win w;
    w.winner = winner;
    w.discarder = discarder;
    w.dealer = dealer;
    w.pattern = pattern;
    w.hardHu = hard;
    w.melds.exposedKongs = exposed;
    w.melds.concealedKongs = concealed;
    return w;
  };
  // In the first row winner 2 and discarder 8 become indexes 1 and 3, so 40 coins move from the
  // last seat to the second and the others pay nothing. In the last row one concealed kong appears
  // as 2 among the items, while one exposed kong in the row before it appears as 1.
  struct Row {
    const char* name;
    Win win;
    std::array<int, 4> coins;
    // Winner's items: pattern, exposed kongs, concealed kongs, hard hu, dealer, self-drawn.
    std::array<int, 6> winnerItems;
    int discarderSeat;  // index of the seat with the 点炮 item, -1 none
  } rows[] = {
      {"屁胡 on a discard: the discarder's 点炮 adds a fan", win(2, 8, 1, 1, false, 0, 0), {0, 40, 0, -40}, {1, 0, 0, 0, 0, 0}, 3},
      {"屁胡 self-drawn: three pay", win(4, 0, 1, 1, false, 0, 0), {-40, -40, 120, -40}, {1, 0, 0, 0, 0, 1}, -1},
      {"碰碰胡 self-drawn by the dealer, hard", win(1, 0, 1, 2, true, 0, 0), {300, -100, -100, -100}, {2, 0, 0, 1, 1, 1}, -1},
      {"清一色 on a discard with an exposed kong", win(8, 4, 2, 3, false, 1, 0), {0, 0, -80, 80}, {3, 1, 0, 0, 0, 0}, 2},
      {"杠开清一色碰碰胡 with a concealed kong", win(2, 0, 2, 22, false, 0, 1), {-200, 600, -200, -200}, {22, 0, 2, 0, 1, 1}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::array<SeatScore, 4> scores = table_sim::Settle(r.win);
    std::array<int, 4> coins{};
    for (size_t i = 0; i < 4; ++i) coins[i] = scores[i].coins;
    EXPECT_EQ(coins, r.coins);
    // Coins only move between the seats, so what the winner gains must equal what the others lose.
    EXPECT_EQ(std::accumulate(coins.begin(), coins.end(), 0), 0);

    std::array<std::vector<int16_t>, 4> concealed;
    for (auto& hand : concealed) hand = {0x81, 0x82, 0x83, 0x84, 0x85};  // two reveal messages each
    int reveals = 0;
    const std::array<SentSeat, 4> sent =
        ReadBack(table_sim::WonHandEndPackets(scores, concealed, 4, {"第1局", {"甲", "乙", "丙", "丁"}}), reveals);
    EXPECT_EQ(reveals, 6) << "three seats revealed, the player's not";
    const size_t w = r.win.winner == 8 ? 3 : r.win.winner == 4 ? 2 : r.win.winner == 2 ? 1 : 0;
    const auto& items = sent[w].items;
    // The row lists six values that are not adjacent in the message, so they are picked out in the
    // row's order.
    EXPECT_EQ((std::array<int, 6>{items[0], items[3], items[4], items[5], items[9], items[10]}), r.winnerItems);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(sent[i].coinResult, r.coins[i]) << i;
      EXPECT_EQ(sent[i].handScore, r.coins[i]) << i;
      EXPECT_EQ(sent[i].items[13], 1) << "coins, seat " << i;
      EXPECT_NE(sent[i].items[14], 0) << "the hand score is not negated, seat " << i;
      // The discarder's mark must be on that seat and on no other. With -1 no index matches, so
      // all four seats must have 0.
      EXPECT_EQ(sent[i].items[6], static_cast<int>(i) == r.discarderSeat ? 1 : 0) << i;
      if (i != w) {
        EXPECT_EQ(sent[i].items[0], 0) << i;
      }
      // A seat's fans give what one payer pays. A self-drawn winner collects from three, so 120
      // coins are divided by 3 to give the same 40 as each loser, while a win on a discard has one
      // payer and is not divided. The sign is dropped because losers' coins are negative.
      EXPECT_EQ(sent[i].fans * table_sim::kStakePerFan, std::abs(r.coins[i]) / (i == w && !r.win.discarder ? 3 : 1)) << i;
    }
  }
}

}  // namespace
