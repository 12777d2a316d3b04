// The local seat's chi, peng and kongs on the real tile images: the meld row, a kong's fourth
// tile, and the concealed row closed up in its old order, at both scales.
#include <gtest/gtest.h>

#include "hand_fixture.h"
#include "support/warning_capture.h"
#include "table/own_melds.h"

namespace {

// The local seat holding `codes` in row slots 4.. (face up, each image at its slot's place) and,
// with `discard`, the left seat's discard of that tile waiting in the middle.
struct MeldTable : HandTable {
  // Takes at most fourteen codes: the row starts at slot 4 and slot 17 is the last one. A zero
  // `discard` means no tile waits in the middle, as a concealed or single kong needs.
  MeldTable(float scale, const std::vector<TileCode>& codes, TileCode discard = 0) : HandTable(scale, 40) {
    // Must come before the loop, which places and sizes the images by TileWidth[0] and
    // TileHeight[0].
    SetTileSizes(client, TileUse::Hand);
    SeatRecord& me = Seat(0);
    for (size_t i = 0; i < codes.size(); ++i) {
      const int slot = 4 + static_cast<int>(i);
      // The image number equals the starting slot, so after a meld image 9 is still the tile that
      // began in slot 9. The tests follow tiles through the closing up this way.
      me.Slots[slot] = {SlotConcealed, codes[i], static_cast<int16_t>(slot)};
      ShowTilePicture(client, static_cast<int16_t>(slot), PictureIndex(4, codes[i]));
      Img(slot).Move(me.HandX + slot * client.display.TileWidth[0], me.HandY, client.display.TileWidth[0],
                     client.display.TileHeight[0]);
    }
    me.ConcealedCount = static_cast<int16_t>(codes.size());
    if (discard) {
      // The side needs one concealed tile to discard. Image 120 lies apart from the local row's
      // images 4 to 17, so no image is used twice.
      Seat(1).Slots[4] = {SlotConcealed, 0, 120};
      Seat(1).ConcealedCount = 1;
      OtherDiscard(1, discard);
    }
  }
  // What the claim input leaves in the meld slots: copies of the used row slots and the discard.
  void CopyToMeld(std::initializer_list<int> row_slots, int16_t kind, bool with_discard) {
    SeatRecord& me = Seat(0);
    // LastMeldSlot is the last slot of the meld being formed. At 3 the copies go to slots 1 to 3;
    // after one meld it is 6 and they go to slots 4 to 6, which the row has left by then.
    int m = me.LastMeldSlot - 2;
    for (int slot : row_slots) {
      me.Slots[m] = me.Slots[slot];
      me.Slots[m++].Kind = kind;
    }
    // A kong's three row tiles already fill the meld slots, so its fourth tile gets no slot here
    // and is followed only by its image.
    if (with_discard) me.Slots[m] = {kind, client.table.LastDiscardTile, client.table.LastTileImage};
  }
  // The claim display's counter update after a chi, peng or kong of the meld row.
  void AfterMeld(int leaving) {
    // `leaving` counts the tiles that leave the row: 2 for a chi or peng, 3 for an exposed kong.
    // The row start moves by three either way, so thirteen tiles in slots 4 to 16 become eleven in
    // slots 7 to 17 after a chi.
    SeatRecord& me = Seat(0);
    me.ConcealedCount = static_cast<int16_t>(me.ConcealedCount - leaving);
    me.FirstConcealed += 3;
    me.LastMeldSlot += 3;
  }
  // Reads through FirstConcealed and ConcealedCount, which the display calls leave alone. Before
  // AfterMeld it would still cover the old range, starting in the meld slots.
  std::vector<TileCode> Row() {
    const SeatRecord& me = Seat(0);
    std::vector<TileCode> row;
    for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i) row.push_back(me.Slots[i].Tile);
    return row;
  }
};

// Thirteen different tiles, so every slot's tile tells where it came from.
const std::vector<TileCode> kThirteen = {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x41, 0x42, 0x43, 0x44, 0x21, 0x22, 0x23};

}  // namespace

TEST(OwnMelds, ChiLaysTheMeldOutAndClosesTheRowUp) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    MeldTable t(scale, kThirteen, 0x87);
    const double sx = t.sx();
    SeatRecord& me = t.Seat(0);
    const int discard = t.client.table.LastTileImage;
    std::vector<double> lefts;
    // Taken before the chi, since the shifts checked below are measured from these places.
    for (int slot = 4; slot <= 16; ++slot) lefts.push_back(t.Img(slot).Left());
    t.CopyToMeld({6, 9}, SlotChi, true);
    // The second code carries an extra 0x100, yet the picture expected below is that of plain
    // 0x84: the high byte must not affect which picture is shown.
    ShowOwnChi(t.client, 6, 9, {0x83, 0x84 + 0x100, 0x87});

    // The meld: three meld steps right of HandX, each over its left neighbour.
    const double mw = Nearest(45 * sx), mh = Nearest(60 * t.sy()), step = mw - 2 * sx;
    // At scale 1 a meld tile is 45 wide and the step 43, so with HandX 19 the lefts are 148, 191
    // and 234. Neighbours overlap by two pixels, which is why the stacking order is checked too.
    const int meld_images[] = {6, 9, discard};
    const TileCode meld_tiles[] = {0x83, 0x84, 0x87};
    for (int k = 0; k < 3; ++k) {
      const forms::Image& img = t.Img(meld_images[k]);
      EXPECT_DOUBLE_EQ(img.Left(), me.HandX + (3 + k) * step) << k;
      EXPECT_DOUBLE_EQ(img.Top(), me.HandY);
      EXPECT_EQ(img.Width(), mw);
      EXPECT_EQ(img.Height(), mh);
      EXPECT_EQ(t.PictureOf(meld_images[k]), t.TilePicture(PictureIndex(0, meld_tiles[k])));
      if (k) { EXPECT_GT(t.Z(meld_images[k]), t.Z(meld_images[k - 1])); }
    }
    // The old tiles 4, 5, 7, 8, 10 to 16 in slots 7 to 17, moved 3, 3, 2, 2 and 1 hand tiles right.
    const double hw = Nearest(48 * sx);
    // The meld is drawn at meld size, but the shared sizes must be back at hand size afterwards,
    // because later row layout reads them.
    EXPECT_EQ(t.client.display.TileWidth[0], hw);
    EXPECT_EQ(t.client.display.TileHeight[0], Nearest(78 * t.sy()));
    const int old_slots[] = {4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 16};
    // The row start advances three slots and each used tile to the left takes one back. Slot 5 has
    // none before it and goes to 8, slot 7 has one and goes to 9, slot 10 has two and goes to 11.
    const int moved[] = {3, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(old_slots[i]);
      const HandSlot& slot = me.Slots[7 + i];
      EXPECT_EQ(slot.Image, old_slots[i]);
      EXPECT_EQ(slot.Tile, kThirteen[old_slots[i] - 4]);
      EXPECT_DOUBLE_EQ(t.Img(slot.Image).Left(), lefts[old_slots[i] - 4] + moved[i] * hw);
      EXPECT_DOUBLE_EQ(t.Img(slot.Image).Left(), me.HandX + (7 + i) * hw);
    }
    t.AfterMeld(2);
    EXPECT_EQ(t.Row(), (std::vector<TileCode>{0x81, 0x82, 0x84, 0x85, 0x41, 0x42, 0x43, 0x44, 0x21, 0x22, 0x23}));
  }
}

TEST(OwnMelds, ChiOfNeighboursAndOfTheFirstRowTile) {
  struct Case {
    int16_t a, b;
    std::vector<TileCode> row;
  } cases[] = {
      {7, 8, {0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x44, 0x21, 0x22, 0x23, 0x24}},
      {4, 6, {0x82, 0x83, 0x85, 0x86, 0x41, 0x42, 0x43, 0x44, 0x21, 0x22, 0x23}},
  };
  // Slots 7 and 8 leave no tile between them that would move by two; slots 4 and 6 leave none in
  // front that would move by three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    MeldTable t(1.0f, kThirteen, 0x87);
    t.CopyToMeld({c.a, c.b}, SlotChi, true);
    ShowOwnChi(t.client, c.a, c.b, {0x81, 0x82, 0x87});
    t.AfterMeld(2);
    // Left out are exactly the two used tiles, the rest in its old order and at its slot places.
    std::vector<TileCode> expected;
    for (int i = 0; i < 13; ++i)
      if (4 + i != c.a && 4 + i != c.b) expected.push_back(kThirteen[i]);
    EXPECT_EQ(t.Row(), expected);
    const SeatRecord& me = t.Seat(0);
    for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i)
      EXPECT_DOUBLE_EQ(t.Img(me.Slots[i].Image).Left(), me.HandX + i * 48) << i;
  }
}

TEST(OwnMelds, SecondMeldContinuesTheRowAndPengFindsThePair) {
  MeldTable t(1.0f, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x41, 0x41, 0x43, 0x44, 0x21, 0x22, 0x23}, 0x87);
  t.CopyToMeld({4, 5}, SlotChi, true);
  ShowOwnChi(t.client, 4, 5, {0x81, 0x82, 0x87});
  t.AfterMeld(2);
  SeatRecord& me = t.Seat(0);
  ASSERT_EQ(me.LastMeldSlot, 6);
  ASSERT_EQ(me.FirstConcealed, 7);
  // Lowering the count is enough to drop the tile in slot 17. Ten tiles remain in slots 7 to 16.
  --me.ConcealedCount;  // the chi's discard, the last tile
  // The right seat discards a characters 1; the pair is in slots 11 and 12 now.
  t.Seat(3).Slots[4] = {SlotConcealed, 0, 121};
  t.Seat(3).ConcealedCount = 1;
  t.OtherDiscard(3, 0x41);
  const int discard = t.client.table.LastTileImage;
  t.CopyToMeld({11, 12}, SlotPeng, true);
  // Read before the peng is shown, because closing up overwrites these slots: the eight remaining
  // tiles go to slots 10 to 17. The call gets no slots and has to find the pair by its tile code.
  const int pair[] = {me.Slots[11].Image, me.Slots[12].Image};
  ShowOwnPeng(t.client, {0x41, 0x41, 0x41});
  const int images[] = {pair[0], pair[1], discard};
  for (int k = 0; k < 3; ++k) {
    // The place index continues from LastMeldSlot, now 6, so the second meld starts at 19 + 6 * 43
    // = 277, one step after the chi's last tile at 234.
    EXPECT_DOUBLE_EQ(t.Img(images[k]).Left(), 19 + (6 + k) * 43) << k;
    EXPECT_EQ(t.PictureOf(images[k]), t.TilePicture(PictureIndex(0, 0x41)));
  }
  // The first meld stays where it is, right beside.
  EXPECT_DOUBLE_EQ(t.Img(me.Slots[3].Image).Left(), 19 + 5 * 43);
  t.AfterMeld(2);
  EXPECT_EQ(t.Row(), (std::vector<TileCode>{0x83, 0x84, 0x85, 0x86, 0x43, 0x44, 0x21, 0x22}));
  for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i)
    EXPECT_DOUBLE_EQ(t.Img(me.Slots[i].Image).Left(), 19 + i * 48) << i;
}

TEST(OwnMelds, PengWithoutAPairLeavesTheTableAsItIs) {
  testing_support::WarningCapture warnings;
  // kThirteen holds 0x41 once, in slot 10, so the discard finds one match where a peng needs two.
  MeldTable t(1.0f, kThirteen, 0x41);
  std::vector<double> lefts;
  for (int k = 0; k < kTileImages; ++k) lefts.push_back(t.Img(k).Left());
  const auto saved = t.Seat(0).Slots;
  ShowOwnPeng(t.client, {0x41, 0x41, 0x41});
  for (int k = 0; k < kTileImages; ++k) ASSERT_DOUBLE_EQ(t.Img(k).Left(), lefts[k]) << k;
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(t.Seat(0).Slots[i].Tile, saved[i].Tile) << i;
  // The refusal must not leave the shared tile width at meld size.
  EXPECT_EQ(t.client.display.TileWidth[0], 48);
  EXPECT_TRUE(warnings.Contains("no pair"));
}

TEST(OwnMelds, ExposedKongKeepsHandSizeUnderAMeldSizedFourth) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    MeldTable t(scale, {0x81, 0x82, 0x41, 0x41, 0x41, 0x86, 0x42, 0x43, 0x44, 0x45, 0x21, 0x22, 0x23}, 0x41);
    const double sx = t.sx(), sy = t.sy();
    const int discard = t.client.table.LastTileImage;
    t.CopyToMeld({6, 7, 8}, SlotExposedKong, false);
    ShowOwnExposedKong(t.client, 6, {0x41, 0x41, 0x41});
    const SeatRecord& me = t.Seat(0);
    const double step = Nearest(45 * sx) - 2 * sx;
    for (int k = 0; k < 3; ++k) {
      const forms::Image& img = t.Img(6 + k);
      EXPECT_DOUBLE_EQ(img.Left(), me.HandX + (3 + k) * step);
      // The three tiles stay 48 wide on a step of 43, so they overlap by five pixels at scale 1,
      // not the two of a chi.
      EXPECT_EQ(img.Width(), Nearest(48 * sx));
      EXPECT_EQ(img.Height(), Nearest(78 * sy));
      EXPECT_EQ(t.PictureOf(6 + k), t.TilePicture(PictureIndex(0, 0x41)));
    }
    const forms::Image& fourth = t.Img(discard);
    // The fourth tile lies over the middle one, 18 scaled pixels higher, and so takes no place of
    // its own in the meld row.
    EXPECT_DOUBLE_EQ(fourth.Left(), t.Img(7).Left());
    EXPECT_DOUBLE_EQ(fourth.Top(), me.HandY - 18 * sy);
    EXPECT_EQ(fourth.Width(), Nearest(45 * sx));
    EXPECT_EQ(fourth.Height(), Nearest(60 * sy));
    EXPECT_GT(t.Z(discard), t.Z(7));
    // The tiles before the kong move up by three; those after it stay.
    EXPECT_EQ(me.Slots[7].Image, 4);
    EXPECT_EQ(me.Slots[8].Image, 5);
    EXPECT_DOUBLE_EQ(t.Img(4).Left(), me.HandX + 7 * Nearest(48 * sx));
    // Three used tiles cancel the three-slot advance, so image 9 keeps slot 9.
    EXPECT_DOUBLE_EQ(t.Img(9).Left(), me.HandX + 9 * Nearest(48 * sx));
    t.AfterMeld(3);
    EXPECT_EQ(t.Row(), (std::vector<TileCode>{0x81, 0x82, 0x86, 0x42, 0x43, 0x44, 0x45, 0x21, 0x22, 0x23}));
  }
}

TEST(OwnMelds, ConcealedKongOfFourteen) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    const std::vector<TileCode> row = {0x81, 0x82, 0x83, 0x84, 0x45, 0x45, 0x45, 0x45,
                                       0x41, 0x42, 0x43, 0x21, 0x22, 0x23};
    MeldTable t(scale, row);
    const double sx = t.sx(), sy = t.sy();
    // Only three of the four equal tiles are copied. The fourth, in slot 11, is the one expected
    // as LastTileImage below, as no discard is involved.
    t.CopyToMeld({8, 9, 10}, SlotConcealedKong, false);
    ShowOwnConcealedKong(t.client, 8, {0x45, 0x45, 0x45});
    const SeatRecord& me = t.Seat(0);
    EXPECT_EQ(t.client.table.LastTileImage, 11);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(t.PictureOf(8 + k), t.TilePicture(8));  // lying backs
      EXPECT_EQ(t.Img(8 + k).Width(), Nearest(45 * sx));
    }
    const forms::Image& fourth = t.Img(11);
    EXPECT_DOUBLE_EQ(fourth.Left(), t.Img(9).Left());
    EXPECT_DOUBLE_EQ(fourth.Top(), me.HandY - 18 * sy);
    EXPECT_EQ(t.PictureOf(11), t.TilePicture(PictureIndex(0, 0x45)));
    // The old tiles 4 to 7 and 12 to 17 in slots 7 to 16, each at its slot's place.
    const int old_slots[] = {4, 5, 6, 7, 12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 10; ++i) {
      const HandSlot& slot = me.Slots[7 + i];
      EXPECT_EQ(slot.Image, old_slots[i]) << i;
      EXPECT_DOUBLE_EQ(t.Img(slot.Image).Left(), me.HandX + (7 + i) * Nearest(48 * sx)) << i;
      EXPECT_DOUBLE_EQ(t.Img(slot.Image).Top(), me.HandY);
    }
  }
}

TEST(OwnMelds, MeldSizesAtTheSmallScale) {
  MeldTable t(0.78125f, kThirteen, 0x87);
  t.CopyToMeld({6, 7}, SlotChi, true);
  ShowOwnChi(t.client, 6, 7, {0x83, 0x84, 0x87});
  // Fixed numbers check the rounding itself: 45 * 0.78125 = 35.16 gives 35, and 60 * 0.78125 =
  // 46.88 gives 47. The two-pixel overlap is scaled but not rounded, so the step is 35 - 1.5625 =
  // 33.4375.
  EXPECT_DOUBLE_EQ(t.Img(6).Width(), 35);
  EXPECT_DOUBLE_EQ(t.Img(6).Height(), 47);
  EXPECT_DOUBLE_EQ(t.Img(7).Left() - t.Img(6).Left(), 33.4375);
  EXPECT_EQ(t.client.display.TileWidth[0], 38);
  EXPECT_EQ(t.client.display.TileHeight[0], 61);
}

TEST(OwnMelds, SingleKongSetsTheTileAsideAndClosesUpLeft) {
  for (int slot : {16, 9}) {
    SCOPED_TRACE(slot);
    MeldTable t(1.0f, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x41, 0x42, 0x43, 0x44, 0x21, 0x22, 0x15});
    const SeatRecord& me = t.Seat(0);
    // Puts 0x15 in the tested slot; for slot 16 the swap changes nothing. Slot 16 tests the end of
    // the row, with nothing to close up, and slot 9 a gap inside it.
    std::swap(t.Seat(0).Slots[slot].Tile, t.Seat(0).Slots[16].Tile);
    const std::vector<TileCode> before = t.Row();
    t.CopyToMeld({slot}, SlotSingleKong, false);
    ShowOwnSingleKong(t.client, static_cast<int16_t>(slot));
    EXPECT_EQ(t.client.table.LastTileImage, slot);
    EXPECT_EQ(t.client.table.LastDiscardTile, 0x15);
    // AfterMeld does not fit here: the row start stays at slot 4 and only the count drops, leaving
    // twelve tiles in slots 4 to 15.
    t.Seat(0).ConcealedCount -= 1;
    std::vector<TileCode> expected = before;
    expected.erase(expected.begin() + (slot - 4));
    EXPECT_EQ(t.Row(), expected);
    for (int i = 4; i < 16; ++i) EXPECT_DOUBLE_EQ(t.Img(me.Slots[i].Image).Left(), 19 + i * 48) << i;
  }
}

TEST(OwnMelds, SlotsOutsideTheRowAreIgnored) {
  testing_support::WarningCapture warnings;
  MeldTable t(1.0f, kThirteen, 0x87);
  std::vector<double> lefts;
  for (int k = 0; k < kTileImages; ++k) lefts.push_back(t.Img(k).Left());
  // The row is slots 4 to 16. The calls try a pair in falling order, a slot before the row, one
  // after it, and a kong from 15 that would need slot 17.
  ShowOwnChi(t.client, 9, 6, {0x83, 0x84, 0x87});
  ShowOwnChi(t.client, 2, 6, {0x83, 0x84, 0x87});
  ShowOwnChi(t.client, 6, 17, {0x83, 0x84, 0x87});
  ShowOwnExposedKong(t.client, 15, {0x41, 0x41, 0x41});
  ShowOwnConcealedKong(t.client, -4, {0x41, 0x41, 0x41});
  ShowOwnSingleKong(t.client, 30);
  t.Seat(0).LastMeldSlot = 40;
  ShowOwnPeng(t.client, {0x81, 0x81, 0x81});
  // Restored so that the last chi is refused for its count alone: fourteen tiles less two would
  // fill slots 7 to 18.
  t.Seat(0).LastMeldSlot = 3;
  t.Seat(0).ConcealedCount = 14;  // a chi's row would run past the last slot
  ShowOwnChi(t.client, 6, 9, {0x83, 0x84, 0x87});
  for (int k = 0; k < kTileImages; ++k) ASSERT_DOUBLE_EQ(t.Img(k).Left(), lefts[k]) << k;
  EXPECT_EQ(t.client.display.TileWidth[0], 48);
  // One warning at least for each of the eight refused calls.
  EXPECT_GE(warnings.warnings.size(), 8);
}
