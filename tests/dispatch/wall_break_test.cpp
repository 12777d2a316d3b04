/*
 * Checks where BreakWall opens a wall of 136 places for a dealer and four dice, first by worked
 * rows, then over a grid of byte values.
 */
#include <gtest/gtest.h>

#include "dispatch/hand_start.h"

namespace {

struct BreakRow {
  const char* name;
  int dealer;
  std::array<int16_t, 4> dice;
  int16_t front, back;
};

TEST(WallBreak, WorkedBreaksAndDiceOutsideOneToSix) {
  // The rows fit 34 * ((dealer + 1 - sum of the first two dice) mod 4) + 2 * sum of all dice, mod
  // 136. For dealer 0 with 3 4 2 5 that is 68 + 28 = 96, and the back lies 2 behind.
  const BreakRow rows[] = {
      {"dealer 0, 3 4 2 5", 0, {3, 4, 2, 5}, 96, 94},
      {"dealer 1, 1 1 1 1", 1, {1, 1, 1, 1}, 8, 6},
      {"dealer 3, 6 6 6 6", 3, {6, 6, 6, 6}, 48, 46},
      {"dealer 0, 6 6 6 6", 0, {6, 6, 6, 6}, 82, 80},
      {"dealer 2, 0 counts as 1", 2, {0, 2, 3, 4}, 20, 18},
      {"dealer 3, 1 2 6 5", 3, {1, 2, 6, 5}, 62, 60},
      {"dice above 6 wrap the wall side", 0, {7, 7, 0, 1}, 134, 132},
      {"the front at 0 puts the back at 134", 0, {5, 5, 3, 4}, 0, 134},
  };
  for (const BreakRow& r : rows) {
    SCOPED_TRACE(r.name);
    const WallBreak w = BreakWall(r.dealer, r.dice);
    EXPECT_EQ(w.WallFront, r.front);
    EXPECT_EQ(w.WallBack, r.back);
  }
}

TEST(WallBreak, EveryDealerAndDiceOfAByteGiveAWallPlace) {
  for (int dealer = 0; dealer < 4; ++dealer)
    for (int a = 0; a < 256; a += 3)
      for (int b = 0; b < 256; b += 5) {
        const WallBreak w = BreakWall(dealer, {static_cast<int16_t>(a), static_cast<int16_t>(b), 255, 0});
        ASSERT_GE(w.WallFront, 0) << dealer << " " << a << " " << b;
        ASSERT_LT(w.WallFront, 136);
        ASSERT_GE(w.WallBack, 0);
        ASSERT_LT(w.WallBack, 136);
        ASSERT_EQ((w.WallBack + 2) % 136, w.WallFront);
      }
}

}  // namespace
