/*
 * Drives a hand table through the messages that rebuild a hand already under way, then checks wall
 * pointers, tile images, seat records and buttons. A header message empties the table, and one
 * message per seat then lays out that seat's tiles. The seats share one run of wall images, so the
 * order of the messages decides which image a tile gets. The fourth seat message finishes the
 * restore by moving the wall pointers, drawing what is left of the wall and placing the indicator
 * tile and the discards. For a spectator, four user records come first and decide which seat is
 * shown on which side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hand_table_fixture.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "spectator/snapshot_layout.h"
#include "table/resource_pictures.h"

namespace {

using testing_support::PacketBuilder;

// One tile as the seat message carries it. The tests use kind 0x20 for exposed tiles and 0x10 for
// concealed ones.
struct Pair {
  uint8_t kind;
  uint8_t tile;
};

// A CmdRestoreState for the seat of `side` (local seat on bit 1, the fixture's seating).
PacketBuilder SeatMessage(int side, const std::vector<Pair>& pairs, int front = 0, int back = 135, int discards = 0) {
  // The pairs start at byte 16, kind before tile, so pair 12 of a 13-tile hand sits at bytes 40
  // and 41. The two counts go in the second and fourth parameters, and the number of discards in
  // the extra byte.
  PacketBuilder b(CmdRestoreState);
  b.Seat(HandTable::Bit(side)).Extra(static_cast<quint8>(discards)).Params(0, front, 0, back);
  for (size_t k = 0; k < pairs.size(); ++k) {
    b.Byte(static_cast<int>(16 + 2 * k), pairs[k].kind);
    b.Byte(static_cast<int>(17 + 2 * k), pairs[k].tile);
  }
  return b;
}

std::vector<Pair> Exposed(std::initializer_list<uint8_t> tiles) {
  std::vector<Pair> out;
  for (uint8_t t : tiles) out.push_back({0x20, t});
  return out;
}
// Codes run through nine ranks and start over: 13 tiles from 0x81 give 0x81 to 0x89, then 0x81 to
// 0x84.
std::vector<Pair> Concealed(int count, uint8_t first = 0x81) {
  std::vector<Pair> out;
  for (int i = 0; i < count; ++i) out.push_back({0x10, static_cast<uint8_t>(first + i % 9)});
  return out;
}

// Kept apart from the gtest fixture below so that a test can build a fresh table for each row of a
// loop; a restore leaves pointers and counters behind that would leak into the next row.
struct RestoreTable : HandDispatchTable {
  RestoreTable() : HandDispatchTable(1.0f) {}
  // The header: dealer bit, dice, wild and indicator tiles.
  void Header(uint8_t dealer = 4, int d0 = 7, int d1 = 5, int wild = 0x27, int indicator = 0x26) {
    Dispatch(PacketBuilder(CmdRestoreHeader).Seat(dealer).Params(d0, d1, wild, indicator));
  }
  // The three seats not under test with nothing; brings the restore to its end.
  void OtherSeats(int tested, int front = 0, int back = 135) {
    // Passing -1 matches no side, so all four messages go out and the whole restore runs with
    // empty seats. The tested seat's message has to go out before this call, because the fourth
    // message finishes the restore.
    for (int side = 0; side < 4; ++side)
      if (side != tested) Dispatch(SeatMessage(side, {}, front, back));
  }
  double Left(int image) { return Img(image).Left(); }
  double Top(int image) { return Img(image).Top(); }
};
struct Restore : RestoreTable, ::testing::Test {};

// The back pointer ends two places behind the front one in every row, for example 24 and 22. The
// last row uses a bit above the low four: DealerSeatBit becomes 0x10 & 15 = 0, no side matches,
// and the pointers keep the 99 and 97 planted beforehand.
TEST_F(Restore, HeaderEmptiesTheTableNamesTheDealerAndBreaksThePlayModeWall) {
  struct Row {
    const char* name;
    uint8_t dealer;
    int d0, d1;
    const char* wind;
    int16_t front, back;
  };
  const Row rows[] = {
      {"dealer on side 2 with 7 and 5", 4, 7, 5, "南", 24, 22},
      {"dealer bit 8 (side 1)", 8, 7, 5, "东", 126, 124},
      {"dice above i + 13: the break stays in the wall", 1, 14, 0, "北", 130, 128},
      {"no side has the dealer's bit: the pointers stay", 0x10, 7, 5, "北", 99, 97},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandDispatchTable t;
    t.client.table.WallFront = 99;
    t.client.table.WallBack = 97;
    t.client.table.PiziTile = 0x23;
    // Shown beforehand so that finding it hidden afterwards proves the header cleared the table.
    t.Img(5).SetVisible(true);
    t.Dispatch(PacketBuilder(CmdRestoreHeader).Seat(r.dealer).Params(r.d0, r.d1, 0x15, 0x14));
    EXPECT_EQ(t.form.Zhuang->Caption(), QString::fromUtf8(r.wind));
    EXPECT_TRUE(t.form.Zhuang->Visible());
    EXPECT_TRUE(t.form.Host->Visible());
    EXPECT_EQ(t.client.restore.DealerSeatBit, r.dealer & 15);
    EXPECT_EQ(t.client.table.WildTile, 0x15);
    EXPECT_EQ(t.client.table.IndicatorTile, 0x14);
    EXPECT_EQ(t.client.table.PiziTile, 0x23) << "the header does not name the pizi tile";
    EXPECT_EQ(t.client.table.WallFront, r.front);
    EXPECT_EQ(t.client.table.WallBack, r.back);
    EXPECT_FALSE(t.Img(5).Visible()) << "the table is emptied";
    EXPECT_EQ(t.client.loop.TablePrepared, -1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(t.form.AnNiu(i).Enabled());
      EXPECT_EQ(t.client.input.ButtonLatch[i], -1);
      // Each button owns two neighbouring entries, and a disabled one shows the odd entry: 1, 3
      // and 5 for buttons 0 to 2.
      EXPECT_EQ(t.form.AnNiu(i).PictureId(), t.client.display.ButtonPictures[2 * i + 1]);
    }
  }
}

TEST(SortTileCodes, DotsCharactersBambooHonoursByRank) {
  TileCode codes[] = {0x15, 0x83, 0x41, 0x81, 0x23, 0x15, 0x77};
  // The count is 6 while the array holds 7, so 0x77 lies outside the range and has to stay where
  // it is.
  SortTileCodes(codes, 6);
  const TileCode want[] = {0x81, 0x83, 0x41, 0x23, 0x15, 0x15, 0x77};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(codes[i], want[i]) << i;
  TileCode one[] = {0x23, 0x11};
  SortTileCodes(one, 1);
  EXPECT_EQ(one[0], 0x23);
  SortTileCodes(one, 0);
  EXPECT_EQ(one[1], 0x11);
}

// Follows one hand of fourteen tiles through the layout of side 2, where rows grow to the left.
// The 0x15 goes to the red stack on the first wall image and takes no slot, the three 0x21 fill
// slots 4 to 6, and the ten concealed tiles fill slots 7 to 16.
TEST_F(Restore, SideTwoWorkedLayout) {
  Header();
  const int16_t front = client.table.WallFront;
  std::vector<Pair> pairs = Exposed({0x15, 0x21, 0x21, 0x21});
  for (const Pair& p : Concealed(10)) pairs.push_back(p);
  Dispatch(SeatMessage(2, pairs));
  const SeatRecord& s = Seat(2);
  ASSERT_EQ(s.HandX, 842);
  ASSERT_EQ(s.HandY, 122);
  const int red = client.table.SpecialKongStacks[0][2];
  EXPECT_EQ(red, front);
  EXPECT_EQ(Left(red), 842);
  EXPECT_EQ(Top(red), 122);
  EXPECT_EQ(PictureOf(red), TilePicture(36 * 2 + 4));
  EXPECT_EQ(s.RedKongs, 1);
  // Exposed tiles are 34 apart, starting two widths from HandX: 842 - 2 * 34 = 774, then 740 and
  // 706.
  const double lefts[] = {774, 740, 706};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // A meld tile is stored two entries below its slot number, so slots 4 to 6 are found at
    // entries 2 to 4. Concealed tiles are stored at their own slot number.
    const HandSlot& slot = s.Slots[4 + k - 2];
    EXPECT_EQ(slot.Tile, 0x21);
    EXPECT_EQ(slot.Kind, SlotPeng);
    // The red tile already used the image at front, so the meld starts one image later.
    EXPECT_EQ(slot.Image, front + 1 + k);
    EXPECT_EQ(Left(slot.Image), lefts[k]);
    EXPECT_EQ(Top(slot.Image), 122);
    EXPECT_EQ(Img(slot.Image).Width(), 34);
    EXPECT_EQ(Img(slot.Image).Height(), 40);
  }
  EXPECT_EQ(s.LastMeldSlot, 7);
  EXPECT_EQ(s.FirstConcealed, 7);
  EXPECT_EQ(s.ConcealedCount, 10);
  for (int slot = 7; slot <= 16; ++slot) {
    SCOPED_TRACE(slot);
    // Standing tiles are 36 apart instead of 34: slot 7 stands at 842 - 252 = 590 and slot 16 at
    // 266.
    EXPECT_EQ(Left(s.Slots[slot].Image), 842 - 36 * slot);
    EXPECT_EQ(PictureOf(s.Slots[slot].Image), TilePicture(StandingBackPicture(2)));
  }
}

TEST_F(Restore, SideZeroConcealedRowFaceDownInPayloadOrder) {
  Header();
  const int16_t front = client.table.WallFront;
  std::vector<Pair> pairs = Concealed(13, 0x21);
  Dispatch(SeatMessage(0, pairs));
  const SeatRecord& s = Seat(0);
  EXPECT_EQ(s.FirstConcealed, 4);
  EXPECT_EQ(s.ConcealedCount, 13);
  for (int slot = 4; slot <= 16; ++slot) {
    SCOPED_TRACE(slot);
    const HandSlot& h = s.Slots[slot];
    EXPECT_EQ(h.Image, (front + slot - 4) % 136);
    // The codes repeat after nine tiles, so slot 13 holds 0x21 again, after the 0x29 in slot 12. A
    // sorted row would put the two 0x21 side by side.
    EXPECT_EQ(h.Tile, 0x21 + (slot - 4) % 9) << "payload order, no sort";
    EXPECT_EQ(PictureOf(h.Image), TilePicture(7));
    EXPECT_EQ(Img(h.Image).Width(), 48);
    EXPECT_EQ(Img(h.Image).Height(), 78);
    EXPECT_EQ(Left(h.Image), s.HandX + 48 * slot);
    EXPECT_EQ(Top(h.Image), s.HandY);
  }
}

// A concealed tile is drawn as a back, so its code does not matter and even 0 uses up a wall
// image. An exposed pair without a valid tile is dropped before it takes an image; otherwise every
// later tile would sit on the wrong one.
TEST_F(Restore, ConcealedCodesAreTakenAsTheyComeExposedOnesNeedATile) {
  Header();
  const int16_t front = client.table.WallFront;
  Dispatch(SeatMessage(2, std::vector<Pair>(13, Pair{0x10, 0x00})));
  const SeatRecord& s = Seat(2);
  EXPECT_EQ(s.ConcealedCount, 13);
  EXPECT_EQ(client.restore.SnapshotDrawn, 13) << "the wall gives up as many images as the server counts";
  for (int slot = s.FirstConcealed; slot < s.FirstConcealed + 13; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(s.Slots[slot].Image, (front + slot - s.FirstConcealed) % 136);
    EXPECT_TRUE(Img(s.Slots[slot].Image).Visible());
    EXPECT_EQ(PictureOf(s.Slots[slot].Image), TilePicture(StandingBackPicture(2)));
  }
  // Two exposed pairs are refused and the 0x1F pair counts as concealed, so the running total goes
  // from 13 to 14.
  Dispatch(SeatMessage(1, {{0x20, 0x00}, {0x20, 0x30}, {0x1F, 0x99}}));
  EXPECT_EQ(Seat(1).LastMeldSlot, 4) << "exposed pairs without a tile are refused";
  EXPECT_EQ(Seat(1).ConcealedCount, 1) << "the concealed pair of code 0x99 is kept";
  EXPECT_EQ(client.restore.SnapshotDrawn, 14);
}

// Seven tiles take only six slots, because the fourth tile of a kong lies on top of the middle
// one. The three 0x48 fill slots 4 to 6 and the three 0x17 fill slots 7 to 9, which leaves
// LastMeldSlot at 10.
TEST_F(Restore, SideOneKongAndPengAndTheSlotsPlayContinuesFrom) {
  Header();
  const int16_t front = client.table.WallFront;
  Dispatch(SeatMessage(1, Exposed({0x48, 0x48, 0x48, 0x48, 0x17, 0x17, 0x17})));
  const SeatRecord& s = Seat(1);
  for (int slot = 4; slot <= 9; ++slot) EXPECT_EQ(s.Slots[slot - 2].Kind, SlotPeng) << slot;
  EXPECT_EQ(s.Slots[2].Tile, 0x48);
  EXPECT_EQ(s.Slots[5].Tile, 0x17);
  EXPECT_EQ(s.LastMeldSlot, 10);
  EXPECT_EQ(s.FirstConcealed, 10);
  // Entry 8 is LastMeldSlot - 2, where the next meld begins. An image left there would mean the
  // restore had run past its own melds.
  EXPECT_EQ(s.Slots[8].Image, -1) << "play's next meld takes slots 8..10, still free";
  // The kong takes four images in a row from front, so the middle tile is the second and the one
  // lying on it is the fourth.
  const int fourth = (front + 3) % 136, middle = (front + 1) % 136;
  EXPECT_EQ(Left(fourth), Left(middle));
  EXPECT_EQ(Top(fourth), Top(middle) - 17);
  EXPECT_GT(Z(fourth), Z(middle));
  // The 0x17 stand at places 7, 8, 9 (the fourth 0x48 took no place).
  EXPECT_EQ(Left(s.Slots[5].Image), s.HandX - 5 * 5);
  // Place 7 is five steps along the row, and each step moves 5 left and 35 - 17 = 18 down: 25 left
  // and 90 down.
  EXPECT_EQ(Top(s.Slots[5].Image), s.HandY + 5 * (35 - 17));
}

// The middle tile is two images before the fourth, which has to wrap at the end of the wall. From
// 133 the kong uses 133, 134, 135 and 0, so the fourth is 0 and the middle 134; from 134 they are
// 1 and 135.
TEST_F(Restore, KongFourthTileOnWallPlaceZeroOrOneLiesOnTheEndOfTheWall) {
  for (int16_t start : {133, 134}) {
    SCOPED_TRACE(start);
    RestoreTable t;
    t.Header(0x10);  // no dealer: the pointers stay
    t.client.table.WallFront = start;
    t.Dispatch(SeatMessage(2, Exposed({0x81, 0x81, 0x81, 0x81})));
    const int fourth = (start + 3) % 136, middle = 134 + (start - 133);
    EXPECT_EQ(t.Left(fourth), t.Left(middle));
    EXPECT_EQ(t.Top(fourth), t.Top(middle) - 17);
  }
}

// The first index of SpecialKongStacks selects the stack and the height in it: red tiles start at
// 0, wild tiles at 4 and pizi tiles at 8. The second index is the side. Each further tile of a
// stack lies 18 higher than the one before.
TEST_F(Restore, SpecialStacks) {
  // Has to be set by hand, because the header carries no pizi tile and leaves this value alone.
  client.table.PiziTile = 0x25;
  Header(4, 7, 5, 0x27);
  Dispatch(SeatMessage(1, Exposed({0x27, 0x27, 0x25})));
  Dispatch(SeatMessage(0, Exposed({0x15, 0x15})));
  const SeatRecord& left = Seat(1);
  const auto& stacks = client.table.SpecialKongStacks;
  EXPECT_EQ(left.WildKongs, 2);
  EXPECT_EQ(Top(stacks[5][1]), Top(stacks[4][1]) - 18);
  EXPECT_EQ(Left(stacks[4][1]), left.HandX - 5);  // place 3
  EXPECT_LT(Z(stacks[4][1]), Z(stacks[5][1])) << "the second wild tile comes to the front";
  EXPECT_EQ(left.PiziKongs, 1);
  EXPECT_EQ(Left(stacks[8][1]), left.HandX + 5) << "the pizi stack stands at place 1";
  EXPECT_EQ(PictureOf(stacks[8][1]), TilePicture(PictureIndex(1, 0x25)));
  const SeatRecord& own = Seat(0);
  EXPECT_EQ(own.RedKongs, 2);
  EXPECT_EQ(Top(stacks[0][0]), own.HandY);
  EXPECT_EQ(Top(stacks[1][0]), own.HandY - 18);
  EXPECT_EQ(own.LastMeldSlot, 3) << "stack tiles take no slot";
}

// Side 3 stacks down the screen: its row to the back, then its wild and red stacks to the front.
TEST_F(Restore, TheRightSeatsStacksLieOverItsRow) {
  Header(4, 7, 5, 0x27);
  // The red tiles come before the wild ones in the message, yet the wild stack must be drawn
  // first, so the drawing order does not follow the message.
  std::vector<Pair> pairs = Exposed({0x15, 0x15, 0x27, 0x27});
  for (const Pair& p : Concealed(6)) pairs.push_back(p);
  Dispatch(SeatMessage(3, pairs));
  const SeatRecord& right = Seat(3);
  const auto& st = client.table.SpecialKongStacks;
  ASSERT_EQ(right.RedKongs, 2);
  ASSERT_EQ(right.WildKongs, 2);
  // Holds the highest z-order in the concealed row. Comparing the lowest stack tile with it covers
  // the whole row at once.
  int rowTop = -1;
  for (int s = right.FirstConcealed; s < right.FirstConcealed + right.ConcealedCount; ++s)
    rowTop = std::max(rowTop, Z(right.Slots[size_t(s)].Image));
  EXPECT_LT(rowTop, Z(st[4][3]));
  EXPECT_LT(Z(st[4][3]), Z(st[5][3]));
  EXPECT_LT(Z(st[5][3]), Z(st[0][3])) << "the red stack last, in front";
  EXPECT_LT(Z(st[0][3]), Z(st[1][3]));
}

// Three equal tiles are marked SlotPeng. Tiles of a chi keep SlotEmpty although they occupy their
// slots, so Kind cannot be used to tell whether a slot is free.
TEST_F(Restore, NoPiziTileNamedAndChiKindsAndAPengBesideAChi) {
  Header(4, 7, 5, 0x27);
  Dispatch(SeatMessage(2, Exposed({0x21, 0x22, 0x23, 0x81, 0x81, 0x81, 0x82, 0x83})));
  const SeatRecord& s = Seat(2);
  EXPECT_EQ(s.PiziKongs, 0);
  // Sorted: 81 81 81 82 83 21 22 23, slots 4..11.
  EXPECT_EQ(s.LastMeldSlot, 12);
  EXPECT_EQ(s.Slots[2].Kind, SlotPeng);
  EXPECT_EQ(s.Slots[5].Kind, SlotEmpty) << "0x82 of the chi";
  EXPECT_EQ(s.Slots[7].Kind, SlotEmpty) << "0x21 of the chi";

  RestoreTable t;
  t.Header();
  t.Dispatch(SeatMessage(2, Exposed({0x81, 0x81, 0x81, 0x81, 0x82, 0x83})));
  // Six tiles fill five slots, 4 + 5 = 9: the fourth 0x81 is laid like the fourth tile of a kong
  // even though it belongs to the chi.
  EXPECT_EQ(t.Seat(2).LastMeldSlot, 9) << "a peng and a chi sharing 0x81: the fourth takes no slot";
}

// Slots 4 to 17 hold fourteen tiles. Of the sixteen exposed ones two are refused, and the eight
// concealed ones find no room. None of the exposed codes is 0x15 or 0x27, since those would go to
// a stack instead of a slot.
TEST_F(Restore, CountsPastTheDataModelAreRefusedAndStillCount) {
  std::vector<Pair> many = Exposed({0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26,
                                    0x42, 0x28, 0x29, 0x41});
  for (const Pair& p : Concealed(8)) many.push_back(p);
  Header();
  Dispatch(SeatMessage(2, many));
  const SeatRecord& s = Seat(2);
  EXPECT_EQ(s.LastMeldSlot, 18) << "exposed tiles up to slot 17";
  EXPECT_EQ(s.ConcealedCount, 0) << "no slot left for concealed tiles";

  Dispatch(SeatMessage(3, Concealed(24)));
  EXPECT_EQ(Seat(3).ConcealedCount, 14);
  Dispatch(SeatMessage(1, Exposed({0x15, 0x15, 0x15, 0x15, 0x15, 0x27, 0x27, 0x27, 0x27, 0x27, 0x00})));
  EXPECT_EQ(Seat(1).RedKongs, 4);
  EXPECT_EQ(Seat(1).WildKongs, 4);
  EXPECT_EQ(Seat(1).LastMeldSlot, 4) << "the fifth of each and a code of 0 are refused";
  // Refused tiles take no wall image: 14 for side 2, 14 for side 3, and 4 red plus 4 wild for side
  // 1 make 36.
  EXPECT_EQ(client.restore.SnapshotDrawn, 14 + 14 + 8);
  Dispatch(SeatMessage(0, {}));
  EXPECT_EQ(client.restore.WatchViewLive, -1) << "the refusing messages counted toward the four";
}

TEST_F(Restore, SeatNamesBetweenTheMessagesDoNotShiftTheCount) {
  Header();
  Dispatch(SeatMessage(0, {}));
  // Plants a foreign value in the middle of the restore. If both series shared one counter, the
  // restore would finish too early and this number would change.
  client.seating.SeatMessageCount = 3;
  Dispatch(SeatMessage(1, {}));
  Dispatch(SeatMessage(2, {}));
  EXPECT_EQ(client.restore.WatchViewLive, 0);
  Dispatch(SeatMessage(3, {}));
  EXPECT_EQ(client.restore.WatchViewLive, -1);
  EXPECT_EQ(client.seating.SeatMessageCount, 3) << "the seating series' count is not the restore's";
}

// The seats may report different counts, and the largest front count and the smallest back count
// win, whatever the order. The last message says 60 and 135, but 61 and 134 stay.
TEST_F(Restore, CountersAcrossTheFourMessagesAndASecondRestore) {
  Header();
  const int front = client.table.WallFront;
  const int fronts[] = {60, 61, 61, 60}, backs[] = {135, 134, 134, 135};
  for (int side = 0; side < 4; ++side) Dispatch(SeatMessage(side, Concealed(1), fronts[side], backs[side]));
  EXPECT_EQ(client.restore.SnapshotFrontCount, 61);
  EXPECT_EQ(client.restore.SnapshotBackCount, 134);
  EXPECT_EQ(client.table.WallFront, (front + 61) % 136);
  // The same dealer and dice bring WallFront back to its first value, and the count of images used
  // must start at zero with it. Otherwise side 2's first tile would not lie on the image at front.
  Header();
  Dispatch(SeatMessage(2, Concealed(1)));
  EXPECT_EQ(Seat(2).Slots[4].Image, front) << "the second restore starts at WallFront again";
}

// Two old messages plus two new ones would make four. Without a reset in the header, the restore
// would finish at side 1 and move WallFront by 50 too soon.
TEST_F(Restore, AHeaderBeforeTheFourthMessageStartsTheCountAgain) {
  Header();
  Dispatch(SeatMessage(0, {}));
  Dispatch(SeatMessage(1, {}));
  Header();
  const int16_t front = client.table.WallFront;
  for (int side = 0; side < 3; ++side) Dispatch(SeatMessage(side, {}, 50));
  EXPECT_EQ(client.table.WallFront, front) << "three messages of this restore: not finished";
  Dispatch(SeatMessage(3, {}, 50));
  EXPECT_EQ(client.table.WallFront, (front + 50) % 136) << "finished at the fourth";
}

// Expected state of the wall once the restore is finished, for one pair of front and back counts.
struct WallRow {
  const char* name;
  int front_count, back_count;
  int16_t wall_back;
  std::vector<int> hidden;  // wall places that must be hidden
  int backs;                // wall backs drawn
};

// The hand starts at place 24, so count 60 moves the front to 84. Places 84 to 135 and 0 to 23
// remain, which is 52 + 24 = 76 tiles. Back count 134 means the upper tile at 22 is gone too, so
// the lower one at 23 becomes the back and 75 remain.
TEST_F(Restore, FinishWorkedExampleAtScaleOne) {
  const WallRow rows[] = {
      {"b 135: the back stays, the lower tile is drawn too", 60, 135, 22, {}, 76},
      {"b 134: the lower tile is the back, the upper hidden", 60, 134, 23, {22}, 75},
  };
  for (const WallRow& r : rows) {
    SCOPED_TRACE(r.name);
    RestoreTable t;
    t.Header(4, 7, 5, 0x27, 0x26);
    ASSERT_EQ(t.client.table.WallFront, 24);
    ASSERT_EQ(t.client.table.WallBack, 22);
    t.Dispatch(SeatMessage(2, Concealed(13), r.front_count, r.back_count, 9));
    t.OtherSeats(2, r.front_count, r.back_count);
    EXPECT_EQ(t.client.table.WallBack, r.wall_back);
    EXPECT_EQ(t.client.table.WallFront, 84);
    int backs = 0;
    for (int k = 0; k < 136; ++k) {
      const bool in_wall = k >= 84 || k <= 23;
      if (!in_wall) continue;
      // Each side of the wall has 34 places and its own back picture, so k / 34 selects the
      // picture to compare with.
      if (t.Img(k).Visible() && t.PictureOf(k) == t.TilePicture(LyingBackPicture(k / 34))) ++backs;
    }
    EXPECT_EQ(backs, r.backs);
    for (int k : r.hidden) EXPECT_FALSE(t.Img(k).Visible()) << k;
    // The thirteen concealed tiles use images 24 to 36, so the indicator takes the next one, 37.
    // It lies face up on the tile at the back of the wall, 22 higher.
    const int q = 24 + 13;
    EXPECT_EQ(t.client.hand.IndicatorWallPos, q);
    EXPECT_EQ(t.Left(q), t.Left(r.wall_back));
    EXPECT_EQ(t.Top(q), t.Top(r.wall_back) - 22);
    EXPECT_EQ(t.PictureOf(q), t.TilePicture(PictureIndex(0, 0x26)));
    EXPECT_EQ(t.form.VQX_Image->PictureId(), t.TilePicture(PictureIndex(4, 0x27)));
    EXPECT_TRUE(t.form.VQX_Image->Visible());
    // Nine placeholders in side 2's river: the ninth starts the second row.
    const SeatRecord& top = t.Seat(2);
    // The discards follow the indicator on images 38 to 46, so the ninth is 46.
    const int ninth = q + 9;
    EXPECT_EQ(t.Left(ninth), top.RiverRowX);
    EXPECT_EQ(t.PictureOf(ninth), t.TilePicture(LyingBackPicture(2)));
    EXPECT_EQ(t.client.table.LastDiscardSide, 2);
    EXPECT_EQ(t.client.table.LastTileImage, -1);
    EXPECT_EQ(t.client.hand.HandInProgress, -1);
  }
}

// An odd back count leaves both tiles of the last pair, an even one only the lower. With front 130
// and back 131, places 130 and 131 remain; with 133 and 132 only 133 does. In the third row the
// front is 10 + 120 = 130 and the wall goes on through 135 to 9, sixteen tiles.
TEST_F(Restore, WallEnds) {
  struct Row {
    const char* name;
    int16_t wall_front, wall_back;
    int front_count, back_count;
    std::vector<int> drawn;
  };
  std::vector<int> wrapped;
  for (int k = 130; k <= 135; ++k) wrapped.push_back(k);
  for (int k = 0; k <= 9; ++k) wrapped.push_back(k);
  const Row rows[] = {
      {"two tiles left, b odd: WallBack and the one after", 0, 134, 130, 131, {130, 131}},
      {"one tile left, b even", 0, 134, 133, 132, {133}},
      {"a wall that runs past 135", 10, 8, 120, 135, wrapped},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RestoreTable t;
    t.Header(0x10);
    t.client.table.WallFront = r.wall_front;
    t.client.table.WallBack = r.wall_back;
    t.OtherSeats(-1, r.front_count, r.back_count);
    std::vector<int> drawn;
    std::vector<int> order;
    // Scans from 130 upwards and then from 0, so that a wall running past 135 is collected in the
    // order the last row lists it.
    for (int k = 130; k < 136; ++k) order.push_back(k);
    for (int k = 0; k < 130; ++k) order.push_back(k);
    for (int k : order)
      if (k != t.client.hand.IndicatorWallPos && t.Img(k).Visible() &&
          t.PictureOf(k) == t.TilePicture(LyingBackPicture(k / 34)))
        drawn.push_back(k);
    if (r.wall_front == 0) std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, r.drawn);
  }
}

TEST_F(Restore, NoDiscardPlaceholderPastTheFrontCount) {
  Header();
  Dispatch(SeatMessage(0, Concealed(5), 3, 135, 4));
  OtherSeats(0, 3, 135);
  const int16_t x = Seat(0).RiverX;
  // Five tiles and the indicator leave SnapshotDrawn at 6, past F = 3.
  EXPECT_EQ(client.restore.SnapshotDrawn, 6);
  EXPECT_EQ(x, Seat(0).RiverRowX);
}

TEST(RestoreRivers, PlaceholdersUpToOnePastTheFrontCount) {
  // Five tiles and the indicator leave SnapshotDrawn at 6; four discards wait for side 0's river.
  for (int front : {5, 6, 7}) {
    SCOPED_TRACE(front);
    RestoreTable t;
    t.Header();
    t.Dispatch(SeatMessage(0, Concealed(5), front, 135, 4));
    t.OtherSeats(0, front, 135);
    // A placeholder is laid as long as the number of images used has not passed the front count.
    // Starting from 6, a count of 5 gives none, 6 gives one and 7 gives two, although four
    // discards are waiting.
    const int laid = std::max(0, front - 6 + 1);
    EXPECT_EQ(t.client.restore.SnapshotDrawn, 6 + laid);
    const SeatRecord& me = t.Seat(0);
    EXPECT_EQ(me.RiverX, me.RiverRowX + 36 * laid) << "one river step per placeholder";
  }
}

// Finishing the restore enables all three buttons in play mode only. Latch 2 stays at -1 in both
// modes, so a button can be enabled while its latch is still set.
TEST_F(Restore, PlayModeButtonsComeBackWatchModeKeepsThemOff) {
  for (int16_t watch : {0, -1}) {
    SCOPED_TRACE(watch);
    RestoreTable t;
    t.client.connection.WatchMode = watch;
    t.Header();
    t.OtherSeats(-1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.form.AnNiu(i).Enabled(), watch == 0) << i;
    EXPECT_EQ(t.client.input.ButtonLatch[0], watch == 0 ? 0 : -1);
    EXPECT_EQ(t.client.input.ButtonLatch[2], -1);
    EXPECT_EQ(t.client.hand.HandInProgress, -1);
  }
}

// Code 0 in the header means that no tile is named, and the picture must stay hidden.
TEST_F(Restore, NoWildTileNamedShowsNoWildPicture) {
  Header(4, 7, 5, 0, 0);
  OtherSeats(-1);
  EXPECT_FALSE(form.VQX_Image->Visible());
}

TEST_F(Restore, LaterDrawsComeFromTheRestoredPointers) {
  Header();
  Dispatch(SeatMessage(0, Concealed(13), 60, 134));
  OtherSeats(0, 60, 134);
  // 24 + 60 = 84, the place the next ordinary draw must take.
  EXPECT_EQ(client.table.WallFront, 84);
  Draw(0, 0x11);
  const auto& row = Seat(0).Slots;
  EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const HandSlot& h) { return h.Image == 84; }));
  EXPECT_EQ(client.table.WallFront, 85);
  // Turns the next draw into one from the back of the wall. Back count 134 left the back at 23,
  // and side 1 has no tiles, so the draw lands in its first concealed slot, 4.
  client.table.DrawFromFront = 0;
  const int16_t back = client.table.WallBack;
  ASSERT_EQ(back, 23);
  Draw(1);
  EXPECT_EQ(Seat(1).Slots[4].Image, back) << "the replacement draw takes the restored back";
}

// The restored discard has to be a real claim target: the peng moves that image out of the river
// of side 3 into the hand of side 0, and the river's next position steps back to the freed place.
TEST_F(Restore, ASpectatorWhoJoinsBetweenADiscardAndItsClaimSeesTheClaimLaidOut) {
  client.connection.WatchMode = -1;
  Header();
  Dispatch(SeatMessage(0, Concealed(13), 60, 134));
  Dispatch(SeatMessage(1, {}, 60, 134, 2));
  Dispatch(SeatMessage(2, {}, 60, 134));
  Dispatch(SeatMessage(3, {}, 60, 134, 3));
  const int16_t claimed = client.table.LastTileImage;
  ASSERT_GE(claimed, 0) << "the right seat's last river tile is the discard a claim may take";
  const double river_left = Left(claimed), river_top = Top(claimed);
  SeatRecord& me = Seat(0);
  // Both values are read before the claim because the claim changes them.
  const int l = me.LastMeldSlot, f = me.FirstConcealed;
  Dispatch(PacketBuilder(CmdAction).Seat(Bit(0)).Params(ActionPeng, 0x43, 0x43, 0x43));
  EXPECT_EQ(me.Slots[l].Image, claimed);
  EXPECT_EQ(me.FirstConcealed, f + 3);
  // The claimed tile is the third of the peng, so only two of the thirteen concealed tiles leave
  // the hand.
  EXPECT_EQ(me.ConcealedCount, 11);
  // Exposed tiles of side 0 are 43 apart. With LastMeldSlot at 3, as for a side 0 without melds,
  // the claimed tile stands 129 to the right of HandX.
  EXPECT_EQ(Left(claimed), me.HandX + l * (45 - 2));
  EXPECT_EQ(Top(claimed), me.HandY);
  EXPECT_EQ(PictureOf(claimed), TilePicture(PictureIndex(0, 0x43)));
  EXPECT_EQ(Seat(3).RiverX, river_left) << "the right seat's next discard takes the freed place";
  EXPECT_EQ(Seat(3).RiverY, river_top);
}

// A spectator's CmdUserInfo: seat bit, user id, face code and nickname.
PacketBuilder WatchedInfo(uint8_t seat, uint64_t id, const char* face = "m1", const char* nick = "n", uint64_t coins = 0) {
  PacketBuilder b(CmdUserInfo);
  b.Seat(seat).Gbk(16, QString::fromUtf8(nick)).Gbk(48, QString::fromLatin1(face)).Gbk(168, QString::fromUtf8(nick));
  // Both numbers are sent as eight bytes, lowest first. An id of 77 is the byte 77 and seven
  // zeros; 1234567 coins are 0x87, 0xD6, 0x12 and five zeros.
  for (int i = 0; i < 8; ++i) b.Byte(226 + i, static_cast<quint8>(id >> (8 * i)));
  for (int i = 0; i < 8; ++i) b.Byte(96 + i, static_cast<quint8>(coins >> (8 * i)));
  return b;
}

// A table in watch mode that follows user 77. The seat bits are cleared, so a bit found on a side
// afterwards must have come from the user records.
struct SpectatorTable : RestoreTable {
  SpectatorTable() {
    client.connection.WatchMode = -1;
    client.seating.SeatInfo[0].UserId = 77;
    for (int side = 0; side < 4; ++side) Seat(side).SeatBit = 0;
  }
};
struct Spectator : SpectatorTable, ::testing::Test {};

// The watched seat becomes side 0, and each following side takes the next lower bit, with 8 after
// 1. Watching bit 4 gives 4, 2, 1, 8. When two records carry the watched id, the one that arrived
// first decides: bit 8 in the last row, not bit 4.
TEST_F(Spectator, SidesByTheWatchedSeatBit) {
  struct Row {
    const char* name;
    std::array<uint8_t, 4> bits;     // packets in arrival order
    std::array<uint64_t, 4> ids;
    std::array<uint8_t, 4> sides;    // SeatBit of sides 0..3 afterwards
    std::array<const char*, 4> names;  // AccountName of sides 0..3
  };
  const Row rows[] = {
      {"watched at bit 4", {1, 2, 4, 8}, {1, 2, 77, 8}, {4, 2, 1, 8}, {"n4", "n2", "n1", "n8"}},
      {"watched at bit 8: bit 1 wraps to side 3", {8, 4, 2, 1}, {77, 4, 2, 1}, {8, 4, 2, 1}, {"n8", "n4", "n2", "n1"}},
      {"two records with the watched id: the lower slot", {2, 8, 4, 1}, {5, 77, 77, 1}, {8, 4, 2, 1}, {"n8", "n4", "n2", "n1"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SpectatorTable t;
    for (int k = 0; k < 4; ++k) {
      const QByteArray nick = QStringLiteral("n%1").arg(r.bits[k]).toUtf8();
      // The extra high bits must be removed before the seat bit is compared or stored.
      t.Dispatch(WatchedInfo(static_cast<uint8_t>(0xF0 | r.bits[k]), r.ids[k], "m1", nick.constData()));
    }
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(t.Seat(side).SeatBit, r.sides[side]) << side;
      EXPECT_EQ(t.Seat(side).AccountName, QString::fromUtf8(r.names[side])) << side;
    }
    EXPECT_EQ(t.client.seating.WatchUserPackets[0][6], r.bits[0]) << "the high nibble is cleared";
  }
}

// When the header arrives, no side has a seat bit yet, so the dealer's side is unknown and the
// wall cannot be broken. The header's dealer and dice have to be kept until the fourth user record
// seats everyone; the result is the same 24 and 22 as in play mode.
TEST_F(Spectator, HeaderDealerBreaksTheWallAndPortraits) {
  // Watched at bit 1: bit 4 is side 2.
  Dispatch(PacketBuilder(CmdRestoreHeader).Seat(4).Params(7, 5, 0x27, 0x26));
  const int16_t front = client.table.WallFront;
  Dispatch(WatchedInfo(1, 77, "w1"));
  Dispatch(WatchedInfo(8, 2, "m10"));
  Dispatch(WatchedInfo(2, 3));
  EXPECT_EQ(client.table.WallFront, front) << "no set-up before the fourth";
  Dispatch(WatchedInfo(4, 4));
  EXPECT_EQ(Seat(2).IsDealer, -1);
  EXPECT_EQ(client.table.WallFront, 24);
  EXPECT_EQ(client.table.WallBack, 22);
  EXPECT_EQ(form.Tou(0).PictureId(), 401);
  EXPECT_EQ(form.Tou(1).PictureId(), 200);
  EXPECT_EQ(client.restore.WatchViewLive, 0);
  for (int side = 0; side < 4; ++side) Dispatch(SeatMessage(side, Concealed(13), 53, 135, 2));
  EXPECT_EQ(client.restore.WatchViewLive, -1);
  EXPECT_EQ(client.table.WallFront, (24 + 53) % 136);
  // Sides 0 and 1 use thirteen images each, so side 2 starts at 24 + 26 = 50.
  EXPECT_EQ(Seat(2).Slots[4].Image, 24 + 26) << "side 2's tiles follow sides 0 and 1";
}

// The records arrive for sides 0, 1, 3 and 2, so a name or amount placed by arrival would show up
// on the wrong side. The largest amount does not fit in 32 bits.
TEST_F(Spectator, EverySideShowsItsCoinsAndBothBoardsTheirNamesAndPortraits) {
  // Watched at bit 1: bits 8, 4, 2 are sides 1, 2, 3.
  Dispatch(WatchedInfo(1, 77, "w1", "看者", 1234567));
  Dispatch(WatchedInfo(8, 2, "m10", "左家", 10000000));
  Dispatch(WatchedInfo(2, 3, "m2", "右家", 0));
  Dispatch(WatchedInfo(4, 4, "w3", "对家", 999999999999));
  const struct {
    const char* name;
    const char* cash;
  } want[4] = {{"看者", "1234567金币"}, {"左家", "10000000金币"}, {"对家", "999999999999金币"}, {"右家", "0金币"}};
  ScoreBoard& score = ScoreWindow(client);
  HeroBoard& hero = HeroWindow(client);
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(form.Cash(side).Caption(), QString::fromUtf8(want[side].cash));
    EXPECT_EQ(score.ID(side).Caption(), QString::fromUtf8(want[side].name));
    EXPECT_EQ(hero.ID(side).Caption(), QString::fromUtf8(want[side].name));
    EXPECT_EQ(score.Tou(side).PictureId(), form.Tou(side).PictureId());
    EXPECT_EQ(hero.Tou(side).PictureId(), form.Tou(side).PictureId());
  }
  // Face numbers count from 1 and the pictures from 0, so m10 uses entry 9.
  EXPECT_EQ(score.Tou(1).PictureId(), client.display.FacePictures[9]);
  EXPECT_TRUE(form.ZhiNan->Visible()) << "the compass of the watched seat";
  EXPECT_EQ(form.ZhiNan->PictureId(), client.display.CompassPictures[0]);
}

// The first part expects the same 130 and 128 that play mode gives for this dealer bit and these
// dice. In the second part no record carries the watched id.
TEST_F(Spectator, NegativeBreakAndWatchedIdMissing) {
  Dispatch(PacketBuilder(CmdRestoreHeader).Seat(1).Params(14, 0, 0x27, 0x26));
  Dispatch(WatchedInfo(1, 77));
  Dispatch(WatchedInfo(8, 2));
  Dispatch(WatchedInfo(2, 3));
  Dispatch(WatchedInfo(4, 4));
  EXPECT_EQ(client.table.WallFront, 130);
  EXPECT_EQ(client.table.WallBack, 128);

  // Built on RestoreTable because SpectatorTable clears the seat bits, and here the bits set from
  // the start are what must survive.
  RestoreTable t;
  t.client.connection.WatchMode = -1;
  t.client.seating.SeatInfo[0].UserId = 99;
  for (int k = 0; k < 4; ++k) t.Dispatch(WatchedInfo(static_cast<uint8_t>(1 << k), 10 + k));
  for (int side = 0; side < 4; ++side) EXPECT_EQ(t.Seat(side).SeatBit, HandTable::Bit(side)) << "sides kept";
}

}  // namespace
