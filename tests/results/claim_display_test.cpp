/*
 * Feeds claims (chi, peng, kongs, hu, pass) to ShowPlayerAction on a dealt table and checks what
 * follows: bubble and words, melds and their stacking, the kong stacks, the winner mark, the
 * refused-hu notice and the voice file. ClaimShow deals the hand and Action plays one claim;
 * OtherDiscard comes first where a test follows the claimed discard, which LastTileImage then
 * names. Tiles are followed by image number, since claims move images between slots. Positions are
 * pixels, checked at full scale and in some tests at 0.78125, which turns 1024 into 800.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

#include "../sound/disk_audio.h"

#include "forms/fonts.h"
#include "input/claim_choices.h"
#include "results/claim_display.h"
#include "results/score_board.h"
#include "support/board_names.h"
#include "results/single_kongs.h"
#include "results/zhahu_notice.h"
#include "sound/sound_engine.h"
#include "table/hand_fixture.h"

namespace {

// Side 1 deals first and holds 14 tiles, the others 13; the local row is `local`.
struct ClaimShow : HandTable {
  explicit ClaimShow(float scale = 1.0f, std::vector<TileCode> local = kLocal) : HandTable(scale, 96) {
    form.resize(1024, 768);
    form.show();
    DealHand(1, local);
  }
  // The side goes in as a bit, not as a number. For a single-tile kong the tile is the third one
  // and the first two are 0.
  void Action(int side, int16_t action, TileCode a, TileCode b, TileCode k) {
    std::array<int16_t, 3> tiles = {a, b, k};
    ShowPlayerAction(client, action, Bit(side), tiles);
  }
  static inline const std::vector<TileCode> kLocal = {0x15, 0x15, 0x15, 0x16, 0x29, 0x29, 0x11,
                                                      0x12, 0x45, 0x45, 0x81, 0x82, 0x83};
  int16_t ImageOf(int side, int slot) { return Seat(side).Slots[static_cast<size_t>(slot)].Image; }
  forms::Image& SlotImg(int side, int slot) { return Img(ImageOf(side, slot)); }
  // Searches the concealed row, not the melds before it, and finds the leftmost match. -1 means
  // the tile is not there; callers that use the result as a slot must ask for a tile in the row.
  int RowSlotOf(TileCode tile) {
    const SeatRecord& me = Seat(0);
    for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i)
      if (me.Slots[static_cast<size_t>(i)].Tile == tile) return i;
    return -1;
  }
  // The local kong choice and sender, as the kong button leaves them.
  void LocalSingleKong(TileCode tile) {
    // Action later takes the tile out by the slot in KongSlots[0], so it has to be set before the
    // claim and still point into the row.
    client.input.KongSlots[0] = static_cast<int16_t>(RowSlotOf(tile));
    DoSingleKong(client, client.input.KongSlots[0]);
    Action(0, ActionSingleKong, 0, 0, tile);
  }
};

TEST(ClaimBubble, EachOtherSideSpeaksInItsBubble) {
  ClaimShow t;
  const forms::Image& tou = t.form.Tou(2);
  struct Row {
    int side;
    double left, top;
  };
  // Sides 1 and 3 have fixed places. Side 2's place follows Tou(2): 0.8 of its width and height in
  // from its corner, then 60 to the left and 65 down.
  const Row rows[] = {{1, 8, 330},
                      {2, tou.Left() + 0.8 * tou.Width() - 60, tou.Top() + 0.8 * tou.Height() + 65},
                      {3, 936, 330}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.side);
    t.OtherDiscard(r.side == 1 ? 2 : 1, 0x45);
    t.Action(r.side, ActionPeng, 0x45, 0x45, 0x45);
    const forms::Image& bubble = t.form.Speak(r.side - 1);
    EXPECT_TRUE(bubble.Visible());
    EXPECT_DOUBLE_EQ(bubble.Left(), r.left);
    EXPECT_DOUBLE_EQ(bubble.Top(), r.top);
    // The words lie inside the bubble at fixed shares of 81 px: for side 1 at 8 + 13.77 = 21.77
    // and 330 + 19.44 = 349.44.
    EXPECT_DOUBLE_EQ(t.form.Words->Left(), r.left + 0.17 * 81);
    EXPECT_DOUBLE_EQ(t.form.Words->Top(), r.top + 0.24 * 81);
    EXPECT_TRUE(t.form.Words->Visible());
    EXPECT_EQ(t.form.Words->PictureId(), 184);
    for (int i = 0; i < 3; ++i)
      if (i != r.side - 1) {
        EXPECT_FALSE(t.form.Speak(i).Visible());
      }
    EXPECT_EQ(t.client.results.BubbleIndex, r.side - 1);
    EXPECT_EQ(t.client.results.BubbleVisible, -1);
  }
  // A count already running shows that the pass sets it back to 0. The pass comes from side 2, so
  // BubbleIndex becomes 1 although no bubble is visible.
  t.client.loop.BubbleTicks = 12;
  t.Action(2, ActionPass, 0, 0, 0);
  EXPECT_FALSE(t.form.Speak(2).Visible()) << "a pass shows no bubble but hides the others";
  EXPECT_EQ(t.client.results.BubbleIndex, 1);
  EXPECT_EQ(t.client.loop.BubbleTicks, 0);
  t.Action(0, ActionHu, 0, 0, 0);
  EXPECT_EQ(t.client.results.BubbleIndex, 1) << "the local seat has no bubble";
}

TEST(ClaimBubble, WordsOfTheSingleTileKong) {
  struct Row {
    const char* name;
    TileCode tile, wild, pizi;
    uint8_t piziMode;
    int picture;
    const char* ending;
  };
  // The rows fix which rule wins. A red dragon is answered before the wild tile (187, not 188),
  // and 0x16 as pizi tile gives 185 with the pizi rule on but 182 with it off; a tile that is none
  // of these counts as a peng's fourth.
  const Row rows[] = {
      {"a red dragon that is also wild", 0x15, 0x15, 0x16, 0, 187, "04.wav"},
      {"the green dragon, pizi rule off", 0x16, 0x29, 0x16, 0, 182, "03.wav"},
      {"the wild tile", 0x29, 0x29, 0x16, 0, 188, "05.wav"},
      {"the green dragon as pizi tile, pizi rule on", 0x16, 0x29, 0x16, 1, 185, "03.wav"},
      {"the pizi tile, pizi rule on", 0x27, 0x29, 0x27, 1, 185, "03.wav"},
      {"a peng's fourth tile", 0x45, 0x29, 0x16, 0, 189, "03.wav"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimShow t;
    t.client.table.WildTile = r.wild;
    t.client.table.PiziTile = r.pizi;
    t.client.table.PiziMode = r.piziMode;
    const ClaimWordRow w = ClaimWord(t.client, ActionSingleKong, r.tile);
    EXPECT_EQ(w.picture, r.picture);
    EXPECT_STREQ(w.ending, r.ending);
    t.Action(2, ActionSingleKong, 0, 0, r.tile);
    EXPECT_EQ(t.form.Words->PictureId(), r.picture);
  }
}

TEST(ClaimVoiceName, OnlyDigitsMakeAName) {
  ClaimShow t;
  t.client.sound.VoiceFolder = "/v/";
  PlayerInfo& p = t.client.seating.SeatInfo[2];
  p.VoiceSet = "27";
  p.VoiceNumber = "10";
  p.Sex = 1;
  p.VoiceVariant = 3;
  // The name is the folder, v, VoiceSet 27, VoiceNumber 10, Sex 1, VoiceVariant 3 and the ending:
  // /v/v27101302.wav. The fields become part of a path, so a VoiceNumber with other characters
  // than digits gives no name at all.
  EXPECT_EQ(ClaimVoice(t.client, 2, "02.wav"), "/v/v2710" "13" "02.wav");
  p.VoiceNumber = "../x";
  EXPECT_EQ(ClaimVoice(t.client, 2, "02.wav"), QString());
}

TEST(MeldLayout, OtherSidesFirstMelds) {
  struct Row {
    int side;
    int16_t action;
    double lefts[3], tops[3];
  };
  const Row rows[] = {
      {1, ActionChi, {148, 143, 138}, {246, 264, 282}},
      {2, ActionPeng, {740, 706, 672}, {122, 122, 122}},
      {3, ActionChi, {917, 912, 907}, {506, 488, 470}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.side);
    ClaimShow t;
    t.OtherDiscard(1, 0x23);  // side 1, the dealer, down to 13 tiles
    const int16_t discard = t.client.table.LastTileImage;
    SeatRecord& s = t.Seat(r.side);
    const int fc = s.FirstConcealed, cc = s.ConcealedCount;
    // The first two concealed images join the meld; the third moves to the far end of the row.
    // Side 1 has 13 tiles in slots 4 to 16: the meld takes slots 2 to 4, and the 11 tiles left in
    // slots 6 to 16 become 7 to 17 by moving slot 6 to 17.
    const int16_t first = t.ImageOf(r.side, fc), second = t.ImageOf(r.side, fc + 1), third = t.ImageOf(r.side, fc + 2);
    t.Action(r.side, r.action, 0x21, 0x22, 0x23);
    EXPECT_EQ(s.ConcealedCount, cc - 2);
    EXPECT_EQ(s.FirstConcealed, fc + 3);
    EXPECT_EQ(s.LastMeldSlot, 7);
    const int16_t images[] = {first, second, discard};
    const TileCode tiles[] = {0x21, 0x22, 0x23};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(t.ImageOf(r.side, 2 + k), images[k]);
      forms::Image& img = t.SlotImg(r.side, 2 + k);
      EXPECT_DOUBLE_EQ(img.Left(), r.lefts[k]);
      EXPECT_DOUBLE_EQ(img.Top(), r.tops[k]);
      EXPECT_EQ(img.Width(), t.client.display.TileWidth[static_cast<size_t>(r.side)]);
      EXPECT_EQ(img.PictureId(), t.TilePicture(PictureIndex(r.side, tiles[k])));
      // A peng marks its three slots SlotPeng. For a chi the check just asks that the three slots
      // share one kind.
      EXPECT_EQ(s.Slots[static_cast<size_t>(2 + k)].Kind, r.action == ActionPeng ? int16_t{SlotPeng} : s.Slots[4].Kind);
    }
    EXPECT_EQ(t.ImageOf(r.side, s.FirstConcealed + s.ConcealedCount - 1), third);
    if (r.side == 2) {
      // Slot 17 plus a gap of 1.3 tile widths: 842 - 18.3 * 34 = 219.8.
      EXPECT_DOUBLE_EQ(t.Img(third).Left(), 842 - 18.3 * 34);
    }
    if (r.side == 1) {
      // The meld runs down the screen on side 1 and up it on side 3; either way the lower tile
      // lies over the one above it.
      EXPECT_GT(t.Z(second), t.Z(first));
    }
    if (r.side == 3) {
      EXPECT_LT(t.Z(second), t.Z(first));
    }
  }
}

// After a claim the claimer's row overlaps down the screen again: on side 1 each tile lies over
// the one before it, on side 3 under it.
TEST(MeldLayout, TheClaimersRowIsStackedAgainInSlotOrder) {
  for (int side : {1, 3}) {
    SCOPED_TRACE(side);
    ClaimShow t;
    t.OtherDiscard(side == 1 ? 2 : 1, 0x23);
    const SeatRecord& s = t.Seat(side);
    // Sending side 1's tiles back one after another leaves the first on top, and bringing side 3's
    // forward leaves the last on top. Unless the claim stacks the row again, the checks below
    // fail.
    for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount; ++i)
      t.SlotImg(side, i).ZOrder(side == 1 ? forms::SendToBack : forms::BringToFront);  // the wrong way round
    t.Action(side, ActionPeng, 0x23, 0x23, 0x23);
    for (int i = s.FirstConcealed + 1; i < s.FirstConcealed + s.ConcealedCount; ++i) {
      SCOPED_TRACE(i);
      if (side == 1) {
        EXPECT_GT(t.Z(t.ImageOf(side, i)), t.Z(t.ImageOf(side, i - 1)));
      } else {
        EXPECT_LT(t.Z(t.ImageOf(side, i)), t.Z(t.ImageOf(side, i - 1)));
      }
    }
  }
}

// Where the row's moved end tile and a kong's fourth tile lie, by side, at both scales.
TEST(MeldLayout, TheMovedRowEndAndTheKongsFourthTileBySideAndScale) {
  for (float scale : {1.0f, 0.78125f}) {
    for (int side = 1; side <= 3; ++side) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " side " << side);
      {
        ClaimShow t(scale);
        t.OtherDiscard(1, side == 1 ? 0x11 : 0x23);  // the dealer's first discard: 13 tiles each
        if (side == 1) t.OtherDiscard(2, 0x23);
        t.Action(side, ActionPeng, 0x23, 0x23, 0x23);
        const SeatRecord& s = t.Seat(side);
        const int end = s.FirstConcealed + s.ConcealedCount - 1;
        forms::Image& moved = t.SlotImg(side, end);
        forms::Image& before = t.SlotImg(side, end - 1);
        const double w = t.client.display.TileWidth[size_t(side)];
        const double sx = t.sx();
        if (side == 2) {
          // The row's end is measured from HandX on side 2 but from its neighbour on sides 1 and
          // 3, where it goes 5 px left and 0.65 of a tile width further along.
          EXPECT_NEAR(moved.Left(), s.HandX - (end + 1.3) * w, 1e-6);
        } else {
          EXPECT_NEAR(moved.Left(), before.Left() - 5 * sx, 1e-6);
          EXPECT_NEAR(moved.Top(), before.Top() + (side == 1 ? 0.65 : -0.65) * w, 1e-6);
        }
      }
      {
        ClaimShow t(scale);
        t.OtherDiscard(1, side == 1 ? 0x11 : 0x23);
        if (side == 1) t.OtherDiscard(2, 0x23);
        const int16_t fourth = t.client.table.LastTileImage;
        t.Action(side, ActionExposedKong, 0x23, 0x23, 0x23);
        const SeatRecord& s = t.Seat(side);
        // LastMeldSlot counts differently by meld: the middle tile is at LastMeldSlot - 2 after
        // this kong, but at LastMeldSlot - 4 after a peng.
        forms::Image& middle = t.SlotImg(side, s.LastMeldSlot - 2);
        EXPECT_NEAR(t.Img(fourth).Left(), middle.Left(), 1e-6);
        EXPECT_NEAR(t.Img(fourth).Top(), (side == 2 ? s.HandY : middle.Top()) - 18 * t.sy(), 1e-6);
        if (side != 2) {
          EXPECT_GT(t.Z(fourth), t.Z(t.ImageOf(side, s.LastMeldSlot - 1)));
        }
      }
    }
  }
}

TEST(MeldLayout, KongsOfOtherSides) {
  {
    SCOPED_TRACE("side 1's concealed kong after its draw");
    ClaimShow t;
    SeatRecord& s = t.Seat(1);
    ASSERT_EQ(s.ConcealedCount, 14);
    // Side 1's 14 tiles fill slots 4 to 17. The first three are laid into the meld in reverse,
    // slot 5 to 3 and 6 to 2 with 4 in place, and the last tile of the row becomes the fourth,
    // leaving 10.
    const int16_t a = t.ImageOf(1, 4), b = t.ImageOf(1, 5), c = t.ImageOf(1, 6), last = t.ImageOf(1, 17);
    t.Action(1, ActionConcealedKong, 0x27, 0x27, 0x27);
    EXPECT_EQ(t.ImageOf(1, 4), a);
    EXPECT_EQ(t.ImageOf(1, 3), b);
    EXPECT_EQ(t.ImageOf(1, 2), c);
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.ConcealedCount, 10);
    EXPECT_EQ(t.client.table.LastTileImage, last);
    // The pictures show backs, so this record is where the kong's tile can be looked up.
    ASSERT_EQ(t.client.results.HiddenKongCount, 1);
    EXPECT_EQ(t.client.results.HiddenKongs[0].Image, last);
    EXPECT_EQ(t.client.results.HiddenKongs[0].Tile, 0x27);
    EXPECT_EQ(t.client.results.HiddenKongs[0].Side, 1);
    EXPECT_DOUBLE_EQ(t.Img(last).Top(), t.Img(b).Top() - 18);
    EXPECT_DOUBLE_EQ(t.Img(last).Left(), t.Img(b).Left());
    EXPECT_EQ(t.PictureOf(last), t.TilePicture(LyingBackPicture(1)));
    EXPECT_EQ(t.PictureOf(a), t.TilePicture(LyingBackPicture(1)));
    EXPECT_EQ(t.client.table.DrawFromFront, 0);
    const int16_t front = t.client.table.WallFront, back = t.client.table.WallBack;
    t.Draw(1);
    EXPECT_EQ(t.client.table.WallFront, front) << "the replacement comes from the back";
    EXPECT_NE(t.client.table.WallBack, back);
    EXPECT_EQ(s.ConcealedCount, 11);
  }
  {
    SCOPED_TRACE("side 3's exposed kong");
    ClaimShow t;
    t.OtherDiscard(2, 0x45);
    const int16_t discard = t.client.table.LastTileImage;
    SeatRecord& s = t.Seat(3);
    t.Action(3, ActionExposedKong, 0x45, 0x45, 0x45);
    EXPECT_EQ(s.ConcealedCount, 10);
    EXPECT_EQ(t.client.table.LastTileImage, discard);
    // This mark belongs with the check after the draw below: LastTileImage still names the tile on
    // the kong, and the next draw must not carry it off.
    EXPECT_EQ(t.client.table.SkipRiverPlacement, -1);
    forms::Image& middle = t.SlotImg(3, 3);
    EXPECT_DOUBLE_EQ(t.Img(discard).Left(), middle.Left());
    EXPECT_DOUBLE_EQ(t.Img(discard).Top(), middle.Top() - 18);
    EXPECT_EQ(t.PictureOf(discard), t.TilePicture(PictureIndex(3, 0x45)));
    EXPECT_EQ(t.client.results.HiddenKongCount, 0);
    t.Draw(3);
    EXPECT_DOUBLE_EQ(t.Img(discard).Top(), middle.Top() - 18) << "the next draw leaves it on the kong";
  }
}

TEST(MeldLayout, TheLocalPengClosesTheRowAndShowsNoBubble) {
  ClaimShow t;
  t.OtherDiscard(3, 0x45);
  // DoPeng is the local player's own step and comes before the claim is shown. The counts are read
  // after it, so they measure the display step alone.
  DoPeng(t.client, 0x45);
  SeatRecord& me = t.Seat(0);
  const int fc = me.FirstConcealed, cc = me.ConcealedCount;
  t.Action(0, ActionPeng, 0x45, 0x45, 0x45);
  EXPECT_EQ(me.ConcealedCount, cc - 2);
  EXPECT_EQ(me.FirstConcealed, fc + 3);
  EXPECT_EQ(me.LastMeldSlot, 6);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(t.form.Speak(i).Visible());
  EXPECT_DOUBLE_EQ(t.SlotImg(0, 1).Left(), 148);
}

TEST(MeldLayout, ClaimsThatDoNotFitAreSkipped) {
  struct Row {
    const char* name;
    void (*set)(SeatRecord&);
    int16_t action;
  };
  // Each row sets the seat just past what the claim allows. A chi takes two tiles but is already
  // refused with two in the row; a concealed kong needs four and a single-tile kong one.
  const Row rows[] = {
      {"a fifth meld", [](SeatRecord& s) { s.LastMeldSlot = 16; }, ActionPeng},
      {"two concealed tiles for a chi", [](SeatRecord& s) { s.ConcealedCount = 2; }, ActionChi},
      {"three for a concealed kong", [](SeatRecord& s) { s.ConcealedCount = 3; }, ActionConcealedKong},
      {"no tile for a single-tile kong", [](SeatRecord& s) { s.ConcealedCount = 0; }, ActionSingleKong},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimShow t;
    SeatRecord& s = t.Seat(2);
    r.set(s);
    const SeatRecord before = s;
    t.Action(2, r.action, 0x45, 0x45, 0x45);
    EXPECT_EQ(s.ConcealedCount, before.ConcealedCount);
    EXPECT_EQ(s.LastMeldSlot, before.LastMeldSlot);
    EXPECT_EQ(s.FirstConcealed, before.FirstConcealed);
  }
  ClaimShow t;
  t.client.table.WildTile = 0x29;
  // Four kongs take the row from 13 tiles to 9. The red stack has rows 0 to 3, and the fifth kong
  // takes no tile either.
  for (int k = 0; k < 5; ++k) t.Action(3, ActionSingleKong, 0, 0, RedDragonTile);
  EXPECT_EQ(t.Seat(3).RedKongs, 4) << "a fifth red-dragon kong has no row";
  EXPECT_EQ(t.Seat(3).ConcealedCount, 9);
}

TEST(SingleKongs, AStaleLocalKongSlotLeavesTheRowAndItsCount) {
  ClaimShow t;
  const int16_t slot = static_cast<int16_t>(t.RowSlotOf(0x16));
  t.client.input.KongSlots[0] = slot;
  DoSingleKong(t.client, slot);
  const SeatRecord& me = t.Seat(0);
  const int cc = me.ConcealedCount;
  std::vector<int16_t> row;
  for (int i = me.FirstConcealed; i < me.FirstConcealed + cc; ++i)
    row.push_back(me.Slots[static_cast<size_t>(i)].Image);
  // Slots FirstConcealed to FirstConcealed + cc - 1 hold the row, so this is the first slot behind
  // it. The claim must check the slot instead of taking whatever lies there.
  t.client.input.KongSlots[0] = static_cast<int16_t>(me.FirstConcealed + cc);  // past the row's end
  t.Action(0, ActionSingleKong, 0, 0, 0x16);
  EXPECT_EQ(me.ConcealedCount, cc);
  for (size_t k = 0; k < row.size(); ++k) EXPECT_EQ(me.Slots[me.FirstConcealed + k].Image, row[k]) << k;
}

TEST(SingleKongs, TheLocalStacksAtBothScales) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    ClaimShow t(scale);
    t.client.table.WildTile = 0x29;
    t.client.table.PiziTile = 0x16;
    const double step = 18 * scale;
    const double hx = t.Seat(0).HandX, hy = t.Seat(0).HandY;
    // 48 * 0.78125 is 37.5 and tile widths are whole pixels, so the smaller table uses 38.
    const double tw = scale == 1.0f ? 48 : 38;
    struct Kong {
      TileCode tile;
      double left, top;
    };
    // Red, pizi and wild kongs have a column each, tw - 5 * scale apart, and a further kong of a
    // kind goes one step higher in its column: the last 0x15 returns to hx, two steps up.
    const Kong kongs[] = {{0x15, hx, hy},
                          {0x15, hx, hy - step},
                          {0x16, hx + (tw - 5 * scale), hy},
                          {0x29, hx + 2 * (tw - 5 * scale), hy},
                          {0x15, hx, hy - 2 * step}};
    for (const Kong& k : kongs) {
      SCOPED_TRACE(k.tile);
      const int16_t image = t.ImageOf(0, t.RowSlotOf(k.tile));
      const int cc = t.Seat(0).ConcealedCount;
      t.LocalSingleKong(k.tile);
      forms::Image& img = t.Img(image);
      EXPECT_DOUBLE_EQ(img.Left(), k.left);
      EXPECT_DOUBLE_EQ(img.Top(), k.top);
      EXPECT_EQ(img.Width(), Nearest(45 * scale));
      EXPECT_EQ(img.Height(), Nearest(60 * scale));
      EXPECT_EQ(img.PictureId(), t.TilePicture(PictureIndex(0, k.tile)));
      EXPECT_EQ(t.Seat(0).ConcealedCount, cc - 1);
      EXPECT_EQ(t.client.table.LastTileImage, image);
    }
    if (scale != 1.0f) {
      // Row 8 is the first pizi kong: hx 15 plus the column step 38 - 3.90625 = 34.09375.
      EXPECT_DOUBLE_EQ(t.Img(t.client.table.SpecialKongStacks[8][0]).Left(), 49.09375);
    }
    if (scale != 1.0f) {
      EXPECT_DOUBLE_EQ(hy - t.Img(t.client.table.SpecialKongStacks[1][0]).Top(), 14.0625);
    }
    const SeatRecord& me = t.Seat(0);
    EXPECT_EQ(me.RedKongs, 3);
    EXPECT_EQ(me.PiziKongs, 1);
    EXPECT_EQ(me.WildKongs, 1);
    EXPECT_EQ(me.Slots[0].Tile, 0x16) << "the first pizi kong came after the first red one";
    EXPECT_EQ(t.client.table.DrawFromFront, 0);
    EXPECT_EQ(t.client.table.SkipRiverPlacement, -1);
  }
}

TEST(SingleKongs, OtherSidesStacksAndTheirStackingOrder) {
  ClaimShow t;
  t.client.table.WildTile = 0x29;
  t.client.table.PiziTile = 0x16;
  const TileCode kongs[] = {0x15, 0x29, 0x15, 0x16};
  for (TileCode k : kongs) t.Action(3, ActionSingleKong, 0, 0, k);
  // The first index is the row: red from 0, wild from 4, pizi from 8. The second is the side.
  const auto& st = t.client.table.SpecialKongStacks;
  EXPECT_DOUBLE_EQ(t.Img(st[0][3]).Left(), 932);
  EXPECT_DOUBLE_EQ(t.Img(st[0][3]).Top(), 560);
  EXPECT_DOUBLE_EQ(t.Img(st[1][3]).Top(), 542);
  EXPECT_DOUBLE_EQ(t.Img(st[8][3]).Left(), 927);
  EXPECT_DOUBLE_EQ(t.Img(st[8][3]).Top(), 542);
  // The place goes by kind, not by order of arrival: the wild kong came before the pizi one, yet
  // lies two steps of 5 and 18 px from the red stack's first tile and the pizi kong one.
  EXPECT_DOUBLE_EQ(t.Img(st[4][3]).Left(), 922);
  EXPECT_DOUBLE_EQ(t.Img(st[4][3]).Top(), 524);
  EXPECT_TRUE(t.Img(st[4][3]).Visible());
  EXPECT_EQ(t.PictureOf(st[4][3]), t.TilePicture(PictureIndex(3, 0x29)));
  // Side 3: wild, then pizi, then red rows to the front.
  EXPECT_LT(t.Z(st[4][3]), t.Z(st[8][3]));
  EXPECT_LT(t.Z(st[8][3]), t.Z(st[0][3]));
  EXPECT_LT(t.Z(st[0][3]), t.Z(st[1][3]));
  EXPECT_EQ(t.Seat(3).Slots[0].Tile, t.Seat(3).Slots[static_cast<size_t>(t.Seat(3).LastMeldSlot - 2)].Tile);

  for (TileCode k : {TileCode(0x15), TileCode(0x16)}) t.Action(1, ActionSingleKong, 0, 0, k);
  EXPECT_DOUBLE_EQ(t.Img(st[8][1]).Left(), 158);
  EXPECT_DOUBLE_EQ(t.Img(st[8][1]).Top(), 210);
  // Side 1: red row 0 to the back, then the pizi rows to the front.
  EXPECT_LT(t.Z(st[0][1]), t.Z(st[8][1]));
}

TEST(SingleKongs, AMeldedLeftSeatSendsEachStacksFirstRowBehindItsRow) {
  ClaimShow t;
  t.client.table.WildTile = 0x29;
  t.client.table.PiziTile = 0x16;
  t.OtherDiscard(1, 0x11);
  t.OtherDiscard(2, 0x23);
  t.Action(1, ActionPeng, 0x23, 0x23, 0x23);
  ASSERT_GE(t.Seat(1).LastMeldSlot, 6);
  // 0x29 twice fills wild rows 4 and 5: the first has to go behind the row, the second in front of
  // it.
  for (TileCode k : {TileCode(0x15), TileCode(0x16), TileCode(0x29), TileCode(0x29)}) t.Action(1, ActionSingleKong, 0, 0, k);
  const auto& st = t.client.table.SpecialKongStacks;
  const int row = t.Z(t.ImageOf(1, t.Seat(1).FirstConcealed));
  EXPECT_LT(t.Z(st[0][1]), t.Z(st[8][1]));
  EXPECT_LT(t.Z(st[8][1]), t.Z(st[4][1]));
  EXPECT_LT(t.Z(st[4][1]), row) << "wild row 0 behind the concealed row";
  EXPECT_GT(t.Z(st[5][1]), row);
}

TEST(SingleKongs, AWildTileThatIsThePiziTileCountsAsAPiziKong) {
  ClaimShow t;
  t.client.table.PiziMode = 1;
  // Both rules fit 0x27 here; the pizi rule wins, so the kong goes to the pizi stack at 842 - 34 =
  // 808.
  t.client.table.WildTile = 0x27;
  t.client.table.PiziTile = 0x27;
  t.Action(2, ActionSingleKong, 0, 0, 0x27);
  EXPECT_EQ(t.Seat(2).PiziKongs, 1);
  EXPECT_EQ(t.Seat(2).WildKongs, 0);
  EXPECT_DOUBLE_EQ(t.Img(t.client.table.LastTileImage).Left(), 808) << "the pizi stack's place";
}

// The fourth tile lies on its peng's middle tile: 18 px above it on sides 0 and 2, 17 on 1 and 3.
TEST(SingleKongs, TheFourthTileOfAPengBySideAndScale) {
  for (float scale : {1.0f, 0.78125f}) {
    for (int side = 1; side <= 3; ++side) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " side " << side);
      ClaimShow t(scale);
      t.OtherDiscard(1, side == 1 ? 0x11 : 0x27);
      if (side == 1) t.OtherDiscard(2, 0x27);
      t.Action(side, ActionPeng, 0x27, 0x27, 0x27);
      const SeatRecord& s = t.Seat(side);
      // After a first peng LastMeldSlot is 7 and the meld starts at slot 2, hence the 5; the
      // middle tile follows at 3.
      const int i = s.LastMeldSlot - 5;
      // Another seat's kong takes the last tile of its row, whatever it holds, and that image then
      // gets the kong tile's picture.
      const int16_t fourth = t.ImageOf(side, s.FirstConcealed + s.ConcealedCount - 1);
      t.Action(side, ActionSingleKong, 0, 0, 0x27);
      forms::Image& middle = t.SlotImg(side, i + 1);
      EXPECT_NEAR(t.Img(fourth).Left(), middle.Left(), 1e-6);
      // Sides 1 and 3 lift it 17 px here, against 18 for an exposed kong.
      EXPECT_NEAR(t.Img(fourth).Top(), side == 2 ? s.HandY - 18 * t.sy() : middle.Top() - 17 * t.sy(), 1e-6);
      EXPECT_EQ(t.PictureOf(fourth), t.TilePicture(PictureIndex(side, 0x27)));
    }
  }
}

TEST(SingleKongs, TheFourthTileLiesOnItsPengOrStaysWithoutOne) {
  ClaimShow t;
  t.OtherDiscard(1, 0x27);
  t.Action(2, ActionPeng, 0x27, 0x27, 0x27);
  const int16_t middle = t.ImageOf(2, 3);
  const int16_t last = t.ImageOf(2, t.Seat(2).FirstConcealed + t.Seat(2).ConcealedCount - 1);
  t.Action(2, ActionSingleKong, 0, 0, 0x27);
  EXPECT_DOUBLE_EQ(t.Img(last).Left(), 842 - 4 * 34);
  EXPECT_DOUBLE_EQ(t.Img(last).Left(), t.Img(middle).Left());
  EXPECT_DOUBLE_EQ(t.Img(last).Top(), 122 - 18);
  EXPECT_EQ(t.PictureOf(last), t.TilePicture(PictureIndex(2, 0x27)));

  // The kong took the previous last tile, so this is another image. With no peng of 0x44 to lie
  // on, it has to keep its place and picture.
  const int16_t lone = t.ImageOf(2, t.Seat(2).FirstConcealed + t.Seat(2).ConcealedCount - 1);
  const double left = t.Img(lone).Left(), top = t.Img(lone).Top();
  const int picture = t.PictureOf(lone);
  t.Action(2, ActionSingleKong, 0, 0, 0x44);
  EXPECT_DOUBLE_EQ(t.Img(lone).Left(), left) << "no peng of the tile";
  EXPECT_DOUBLE_EQ(t.Img(lone).Top(), top);
  EXPECT_EQ(t.PictureOf(lone), picture);
  EXPECT_TRUE(t.Img(lone).Visible());
}

TEST(ClaimWinner, TheFirstHuMarksTheWinner) {
  ClaimShow t;
  t.OtherDiscard(3, 0x45);
  const int16_t discard = t.client.table.LastTileImage;
  t.Action(0, ActionHu, 0, 0, 0);
  EXPECT_EQ(t.client.results.WinnerSide, 0);
  ScoreBoard& board = ScoreWindow(t.client);
  const auto names = [&] { return NameColours(board); };
  const std::array<QColor, 4> want = WinnerMarked(0);
  EXPECT_EQ(names(), want);
  const SeatRecord& me = t.Seat(0);
  forms::Image& end = t.SlotImg(0, me.FirstConcealed + me.ConcealedCount - 1);
  // The winning discard lies one 48 px tile beyond the end of the row, at the row's own height.
  EXPECT_DOUBLE_EQ(t.Img(discard).Left(), end.Left() + 48);
  EXPECT_DOUBLE_EQ(t.Img(discard).Top(), me.HandY);
  EXPECT_DOUBLE_EQ(t.Img(discard).Height(), 78);
  EXPECT_EQ(t.PictureOf(discard), t.TilePicture(PictureIndex(0, 0x45)));
  t.Action(2, ActionHu, 0, 0, 0);
  EXPECT_EQ(t.client.results.WinnerSide, 0) << "a second winner changes nothing";
  EXPECT_EQ(names(), want);
  EXPECT_TRUE(t.form.Speak(1).Visible());
  EXPECT_EQ(t.form.Words->PictureId(), 190);
}

TEST(ClaimWinner, ASelfDrawnHuLeavesTheLastDiscardInItsRiver) {
  ClaimShow t;
  t.OtherDiscard(3, 0x45);
  const int16_t discard = t.client.table.LastTileImage;
  // The draw brings the hand to 14, which is how this hu differs from one on a discard: the 0x45
  // that side 3 discarded has the same value but is not the winning tile.
  t.Draw(0, 0x45);
  ASSERT_EQ(t.Seat(0).ConcealedCount, 14);
  const QRect river = t.Img(discard).geometry();
  const int picture = t.PictureOf(discard);
  t.Action(0, ActionHu, 0, 0, 0);
  EXPECT_EQ(t.client.results.WinnerSide, 0);
  EXPECT_EQ(t.Img(discard).geometry(), river);
  EXPECT_EQ(t.PictureOf(discard), picture);
}

TEST(ClaimWinner, TheRefusedHuShowsTheNoticeUnlessMinimised) {
  ClaimShow t;
  t.Action(0, ActionHuRefused, 0, 0, 0);
  ASSERT_TRUE(t.client.results.frmZhahu);
  EXPECT_TRUE(t.client.results.frmZhahu->isVisible());
  t.client.results.frmZhahu->hide();
  t.Action(2, ActionHuRefused, 0, 0, 0);
  EXPECT_FALSE(t.client.results.frmZhahu->isVisible()) << "another seat's";
  t.form.setWindowState(Qt::WindowMinimized);
  t.Action(0, ActionHuRefused, 0, 0, 0);
  EXPECT_FALSE(t.client.results.frmZhahu->isVisible());
}

}  // namespace

namespace {

// The claim voices on the effect channel, through SDL's dummy driver: only the file each case
// expects exists, so the channel plays exactly when the routine built that name.
struct ClaimSound : ClaimShow {
  ClaimSound() {
    EXPECT_TRUE(dir.isValid());
    // SDL picks its driver when audio is opened, so the variable has to be set before InitSound.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitSound(client);
    client.sound.FunctionSoundsOn = -1;
    client.sound.VoiceFolder = dir.path() + "/";
    client.sound.SoundFiles[SoundDiscard] = dir.path() + "/dapai.wav";
    // With these values each seat's voice files begin v271010, so a peng asks for v27101002.wav.
    for (PlayerInfo& p : client.seating.SeatInfo) {
      p.VoiceSet = "27";
      p.VoiceNumber = "10";
      p.Sex = 1;
      p.VoiceVariant = 0;
    }
  }
  // Closes the device before the members go, dir with its sound files among them.
  ~ClaimSound() { client.sound.Device.reset(); }
  // Ten seconds of sound, so a started channel is still playing when the test looks.
  void Wave(const QString& name) {
    testing_support::WriteWave(dir.path() + "/" + name, 22050, 2, testing_support::Signal(220500, 1, 1000));
  }
  // Without a device this is false, the same as silence, so a test has to check for a device
  // before it expects silence.
  bool EffectPlaying() const {
    return client.sound.Device && client.sound.Device->Playing(SoundDevice::kEffectChannel);
  }
  QTemporaryDir dir;
};

TEST(ClaimSounds, TheVoiceTheChannelPlays) {
  struct Row {
    const char* name;
    int side;
    int16_t action;
    TileCode kong;
    const char* file;  // the only file written besides the discard sound
    bool playing;
  };
  // The local hu finds its file present and still ends in silence: it stops the channel and plays
  // nothing.
  const Row rows[] = {
      {"another seat's chi", 2, ActionChi, 0x23, "v27101001.wav", true},
      {"another seat's peng", 3, ActionPeng, 0x23, "v27101002.wav", true},
      {"another seat's red-dragon kong", 2, ActionSingleKong, 0x15, "v27101004.wav", true},
      {"another seat's hu", 1, ActionHu, 0, "v27101009.wav", true},
      {"another seat's pass stops the discard sound", 2, ActionPass, 0, "dapai.wav", false},
      {"the local exposed kong", 0, ActionExposedKong, 0x45, "v27101003.wav", true},
      {"the local hu stops the channel", 0, ActionHu, 0, "v27101009.wav", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimSound t;
    if (!t.client.sound.Device) GTEST_SKIP() << "no dummy audio device";
    t.Wave("dapai.wav");
    if (QString(r.file) != "dapai.wav") t.Wave(r.file);
    // The discard sound is already running, so a row that expects silence shows that the claim
    // stopped it.
    PlaySoundFile(t.client, t.client.sound.SoundFiles[SoundDiscard], 0);
    ASSERT_TRUE(t.EffectPlaying());
    t.Action(r.side, r.action, r.kong, r.kong, r.kong);
    EXPECT_EQ(t.EffectPlaying(), r.playing);
  }
  ClaimSound t;
  t.Wave("v27101002.wav");
  t.client.sound.FunctionSoundsOn = 0;
  t.Action(2, ActionPeng, 0x23, 0x23, 0x23);
  EXPECT_FALSE(t.EffectPlaying()) << "function sounds off";
}

TEST(ClaimWinner, TheNoticeIsItsPanelWithTheTextAndTheCloseBox) {
  forms::InstallFontSubstitutions();
  ClaimShow t;
  t.client.hand.ZhahuNoticeArmed = -1;
  ShowZhahuNotice(t.client);
  ZhahuNotice& n = *t.client.results.frmZhahu;
  const QImage panel = DesignPicture("zhahu.gif");
  ASSERT_EQ(panel.size(), QSize(348, 63));
  EXPECT_EQ(n.size(), panel.size());
  const QImage shown = n.grab().toImage();
  // Three places clear of the text, which starts at (76, 24), and of the close box, which starts
  // at x 332.
  for (const QPoint at : {QPoint(1, 1), QPoint(10, 50), QPoint(300, 5)})
    EXPECT_EQ(shown.pixelColor(at), panel.pixelColor(at)) << at.x() << "," << at.y();

  forms::Label& text = *n.Label1;
  EXPECT_EQ(text.pos(), QPoint(76, 24));
  EXPECT_EQ(text.font().family(), QStringLiteral("楷体_GB2312"));
  // The label's own font still carries the name that was asked for; QFontInfo gives the face
  // really used after the substitutions installed at the start.
  const QString face = QFontInfo(text.font()).family();
  EXPECT_TRUE(face.contains("Kai") || face.contains("CJK")) << face.toStdString();
  EXPECT_DOUBLE_EQ(text.font().pointSizeF(), 12);
  EXPECT_TRUE(text.font().bold());
  EXPECT_EQ(text.palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(text.size(), text.sizeHint()) << "sized to its text";

  forms::Image& close = *n.Image1;
  EXPECT_EQ(close.geometry(), QRect(332, 0, 16, 16));
  EXPECT_EQ(close.grab().toImage().pixelColor(8, 8), DesignPicture("zhahu_close.gif").pixelColor(8, 8));

  // The label keeps its clicks from the panel; otherwise this one would hide the notice and clear
  // ZhahuNoticeArmed, as the next one does.
  QTest::mouseClick(n.Label1, Qt::LeftButton);
  EXPECT_TRUE(n.isVisible()) << "a click on the text leaves the notice up";
  EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, -1);
  QTest::mouseClick(&n, Qt::LeftButton, {}, QPoint(20, 50));
  EXPECT_FALSE(n.isVisible()) << "a click on the panel hides it";
  EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, 0);
}

}  // namespace
