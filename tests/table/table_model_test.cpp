// The table model: sides seen from the local seat, the wall's back walk, the reset before a deal.
#include <gtest/gtest.h>

#include "state/client.h"
#include "support/fake_platform.h"
#include "table/table_model.h"

namespace {

// Members are built in declaration order and destroyed in reverse, so the fake exists before the
// client that takes its platform and outlives it. Keep this order.
struct Fixture {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
};

}  // namespace

// The side is the local seat's position minus the other seat's, modulo 4, with the bits 1, 2, 4, 8
// as positions 0 to 3. Local 4 and seat 8 give 2 - 3 = -1, which wraps to side 3.
TEST(TableModel, RelativeSideCountsFromTheLocalSeat) {
  Fixture f;
  TableModel& t = f.client.table;
  struct Row {
    uint8_t local, seat;
    int side;
  } rows[] = {
      {4, 4, 0}, {4, 1, 2}, {4, 8, 3}, {4, 2, 1},
      {8, 1, 3},  // the seat after 8 in play is 1: on the right
      {1, 8, 1}, {1, 2, 3}, {2, 1, 1},
      {0, 1, 0}, {0, 8, 1},  // no seat yet counts as bit 1
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "local " << int(r.local) << " seat " << int(r.seat));
    t.SeatTable[0].SeatBit = r.local;
    EXPECT_EQ(RelativeSide(t, r.seat), r.side);
  }
}

// From an even place the walk goes one up, from an odd one three down, modulo 136: 38, 39, 36. The
// start lies two below the front, so front 0 wraps to 134.
TEST(TableModel, WallBackWalksStacksBackwardsUpperTileFirst) {
  struct Row {
    int16_t front;
    std::vector<int16_t> walk;
  } rows[] = {
      {40, {38, 39, 36, 37, 34}},
      {0, {134, 135, 132, 133, 130}},
      {2, {0, 1, 134, 135, 132}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.front);
    std::vector<int16_t> walk{FirstWallBack(r.front)};
    while (walk.size() < r.walk.size()) walk.push_back(NextWallBack(walk.back()));
    EXPECT_EQ(walk, r.walk);
  }
  // Every place of the wall is reached once in 136 steps, and nothing leaves 0..135.
  std::vector<int> seen(kTileImages, 0);
  int16_t p = FirstWallBack(0);
  for (int i = 0; i < kTileImages; ++i, p = NextWallBack(p)) {
    ASSERT_GE(p, 0);
    ASSERT_LT(p, kTileImages);
    ++seen[p];
  }
  // Counting the places seen exactly once catches a repeat, since a place visited twice leaves
  // another one at 0.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kTileImages);
  EXPECT_EQ(NextWallBack(-1), 132);  // out of range input still gives a wall place (-1 is 135)
  // 200 wraps to 64, and two below that is 62.
  EXPECT_EQ(FirstWallBack(200), 62);
}

TEST(TableModel, ResetSeatsClearsTheHandButKeepsCodesSeatsAndPiziStacks) {
  Fixture f;
  Client& c = f.client;
  TableModel& t = c.table;
  for (int side = 0; side < kSeats; ++side) {
    SeatRecord& s = t.SeatTable[side];
    s.AccountName = QStringLiteral("玩家%1").arg(side);
    s.SeatBit = uint8_t(1 << side);
    // More than 32 bits can hold, so a narrower field would already show here.
    s.CoinResult = 5'000'000'000LL;
    s.IsDealer = -1;
    for (int k = 0; k < kSlots; ++k) s.Slots[k] = {SlotPeng, int16_t(0x21 + k % 9), int16_t(k)};
    s.LastMeldSlot = 16;
    s.FirstConcealed = 16;
    s.ConcealedCount = 2;
    s.WildCount = s.RedCount = s.RedKongs = s.WildKongs = s.PiziCount = s.PiziKongs = 3;
    c.outcome.ResultItems[side].fill(7);
    c.outcome.HandScores[side] = 12.5;
    c.connection.ServerSeatNames[side] = QStringLiteral("name");
  }
  for (auto& row : t.SpecialKongStacks) row.fill(9);
  t.RightRiverImages.fill(-1);
  t.RightRiverCount = 5;
  t.WildTile = 0x23;
  t.DrawFromFront = 0;
  t.PiziTile = 0x14;
  c.input.DiscardAllowed = -1;
  c.seating.SeatMessageCount = c.outcome.ResultMessageCount = c.hand.HandInProgress = 4;
  for (auto& row : c.results.RevealedTiles) row.fill(0x35);
  c.results.WinnerSide = 2;

  ResetSeats(c);

  for (int side = 0; side < kSeats; ++side) {
    SCOPED_TRACE(side);
    const SeatRecord& s = t.SeatTable[side];
    EXPECT_EQ(s.AccountName, QStringLiteral("玩家%1").arg(side));
    EXPECT_EQ(s.SeatBit, 1 << side);
    EXPECT_EQ(s.CoinResult, 0);
    EXPECT_EQ(s.IsDealer, 0);
    for (int k = 0; k < kSlots; ++k) {
      EXPECT_EQ(s.Slots[k].Kind, SlotEmpty);
      EXPECT_EQ(s.Slots[k].Image, -1);
      EXPECT_EQ(s.Slots[k].Tile, 0x21 + k % 9);
    }
    // The local seat's next meld ends at slot 3, the other seats' at slot 4, while the row starts
    // at slot 4 for both.
    EXPECT_EQ(s.LastMeldSlot, side == 0 ? 3 : 4);
    EXPECT_EQ(s.FirstConcealed, 4);
    EXPECT_EQ(s.ConcealedCount, 0);
    // The fields were set to 3 beforehand, so one that the reset skipped would lift the sum above
    // 0. RedCount is left out because it survives.
    EXPECT_EQ(s.WildCount + s.RedKongs + s.WildKongs + s.PiziCount + s.PiziKongs, 0);
    EXPECT_EQ(s.RedCount, 3);
    // Of the items sampled here, 16 is cleared while 0 and 15 keep their 7.
    EXPECT_EQ(c.outcome.ResultItems[side][16], 0);
    EXPECT_EQ(c.outcome.ResultItems[side][0], 7);
    EXPECT_EQ(c.outcome.ResultItems[side][15], 7);
    EXPECT_EQ(c.outcome.HandScores[side], 0);
    EXPECT_TRUE(c.connection.ServerSeatNames[side].isEmpty());
    // Rows 0 to 7 hold the red and wild kongs and are cleared; the pizi rows from 8 on keep their
    // 9.
    for (int row = 0; row < kStackRows; ++row) EXPECT_EQ(t.SpecialKongStacks[row][side], row < 8 ? 0 : 9);
  }
  for (int16_t v : t.RightRiverImages) EXPECT_EQ(v, 0);
  EXPECT_EQ(t.RightRiverCount, 0);
  EXPECT_EQ(t.WildTile, -1);
  EXPECT_EQ(t.DrawFromFront, -1);
  EXPECT_EQ(t.PiziTile, 0x14);
  EXPECT_EQ(c.input.DiscardAllowed, 0);
  EXPECT_EQ(c.seating.SeatMessageCount + c.outcome.ResultMessageCount + c.hand.HandInProgress, 0);
  for (auto& row : c.results.RevealedTiles) EXPECT_EQ(row, (std::array<int16_t, 3>{0, 0, 0}));
  EXPECT_EQ(c.results.WinnerSide, -1);
}
