// The spectator's claims: another seat's bubble, word, voice and pause in the live view, the
// winner mark, every seat's melds and single-tile kongs laid out from its face-down row, the
// claimed discard taken back from its river, and the left and right rows restacked.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "results/score_board.h"
#include "support/board_names.h"
#include "sound/disk_audio.h"
#include "sound/sound_engine.h"
#include "support/warning_capture.h"
#include "watch_fixture.h"

namespace {

using testing_support::WarningCapture;

// A dealt hand and the dealer's first discard, ready for a claim: every seat holds 13 tiles.
struct ClaimTable : WatchTable {
  // The discarder is also the dealer. By default seat 0 discards 0x43, the 3 of characters, which
  // seat 1 can then claim.
  explicit ClaimTable(float scale = 1.0f, int discarder = 0, int16_t tile = 0x43) : WatchTable(scale) {
    DealHand(discarder);
    Discard(discarder, tile);
  }
  std::array<double, 2> At(int image) { return {Img(image).Left(), Img(image).Top()}; }
};

TEST(WatchClaimShow, BubbleWordAndPauseForAnotherSeatInTheLiveView) {
  struct Row {
    const char* name;
    float scale;
    int side;
    bool live;
    int16_t action;
    int16_t kong;         // tiles(2) of a single-tile kong
    int16_t wild, pizi;   // the hand's wild and pizi tiles
    qint64 slept;
    bool bubble;          // the bubble and the word during the pause
    // A place of -1 means that it is worked out from the portrait below, because the top seat's
    // bubble has no fixed coordinates.
    double left, top;     // the bubble's place (side 2: from the portrait)
    int word;             // the picture in Words during the pause; 183 was there before
  } rows[] = {
      {"the watched seat's chi", 1.0f, 0, true, ActionChi, 0x43, 0x29, 0, 0, false, 0, 0, 183},
      {"a left peng before the snapshot", 1.0f, 1, false, ActionPeng, 0x43, 0x29, 0, 0, false, 0, 0, 183},
      {"a left peng, live", 1.0f, 1, true, ActionPeng, 0x43, 0x29, 0, 2000, true, 8, 280, 184},
      {"a right peng at 0.78125", 0.78125f, 3, true, ActionPeng, 0x43, 0x29, 0, 2000, true, 731.25, 218.75, 184},
      {"a top exposed kong", 1.0f, 2, true, ActionExposedKong, 0x43, 0x29, 0, 2000, true, -1, -1, 185},
      {"a concealed kong", 1.0f, 1, true, ActionConcealedKong, 0x43, 0x29, 0, 2000, true, 8, 280, 186},
      {"a red-dragon kong while the red dragon is wild", 1.0f, 3, true, ActionSingleKong, 0x15, 0x15, 0, 2000, true,
       936, 280, 187},
      {"a wild-tile kong", 1.0f, 3, true, ActionSingleKong, 0x29, 0x29, 0, 2000, true, 936, 280, 188},
      {"a pizi kong", 1.0f, 1, true, ActionSingleKong, 0x27, 0x29, 0x27, 2000, true, 8, 280, 189},
      {"a hu", 1.0f, 1, true, ActionHu, 0, 0x29, 0, 2000, true, 8, 280, 190},
      {"a pass: no bubble, still the pause", 1.0f, 1, true, ActionPass, 0, 0x29, 0, 2000, false, 0, 0, 183},
      {"129: the bubble with the previous word", 1.0f, 1, true, ActionHuRefused, 0, 0x29, 0, 2000, true, 8, 280, 183},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The seat after the claimer discards, so no seat ever claims its own tile.
    ClaimTable t(r.scale, (r.side + 1) % 4);
    t.client.table.WildTile = r.wild;
    t.client.table.PiziTile = r.pizi;
    t.client.restore.WatchViewLive = r.live ? -1 : 0;
    // A known picture goes in first, so that a claim which loads no word can be told from one that
    // does: 183 is then still there.
    LoadResourcePicture(t.client, 183, "GIF", t.form.Words);
    // There are bubbles for sides 1 to 3 only, at index side - 1. For the watched seat the first
    // one stands in, just to show that it stays hidden.
    forms::Image& bubble = t.form.Speak(r.side > 0 ? r.side - 1 : 0);
    const int16_t f = t.Seat(r.side).FirstConcealed;
    const int front = t.Seat(r.side).Slots[f].Image;
    // Laying out a meld moves the first tile of the row, so as long as this place is unchanged the
    // meld has not been set out.
    const std::array<double, 2> row_place = t.At(front);
    struct {
      bool bubble = false, words = false, meld_waits = false;
      double left = 0, top = 0;
      int word = 0;
      bool word_on_bubble = false;
    } seen;
    // The bubble is shown and hidden again within the one call to Claim, so it can be seen only
    // from inside the pause. The hook notes the state there and the checks come afterwards;
    // without a pause, seen keeps its defaults and is not looked at.
    t.fake.clock.onSleep = [&](qint64) {
      const auto order = t.form.Pic1->StackingOrder();
      const auto z = [&](const forms::Control* control) {
        // A later place in the stacking order is nearer the front, so a larger index lies on top.
        return std::find(order.begin(), order.end(), control) - order.begin();
      };
      seen = {bubble.Visible(), t.form.Words->Visible(), t.At(front) == row_place, bubble.Left(), bubble.Top(),
              t.form.Words->PictureId(), z(t.form.Words) > z(&bubble)};
    };
    t.Claim(r.side, r.action, 0x43, 0x43, r.kong);
    EXPECT_EQ(t.fake.clock.SleptMs(), r.slept);
    if (r.slept) {
      EXPECT_EQ(seen.bubble, r.bubble);
      EXPECT_EQ(seen.words, r.bubble);
      EXPECT_TRUE(seen.meld_waits) << "the meld is set out after the pause";
      EXPECT_EQ(seen.word, r.word);
      if (r.bubble) {
        EXPECT_TRUE(seen.word_on_bubble) << "the word lies on the bubble";
        const forms::Image& tou = t.form.Tou(2);
        // The top seat's bubble starts at 80 percent of the portrait's width and height, measured
        // from the portrait's own corner.
        const double left = r.left >= 0 ? r.left : tou.Left() + 0.8 * tou.Width();
        const double top = r.top >= 0 ? r.top : tou.Top() + 0.8 * tou.Height();
        EXPECT_DOUBLE_EQ(seen.left, left);
        EXPECT_DOUBLE_EQ(seen.top, top);
        // The word's offset is 13.77 across and 19.44 down at either scale. The bubble's place
        // does scale: 936 * 0.78125 is 731.25, and the word is then expected at 745.02.
        EXPECT_DOUBLE_EQ(t.form.Words->Left(), left + 0.17 * 81);
        EXPECT_DOUBLE_EQ(t.form.Words->Top(), top + 0.24 * 81);
      }
    }
    EXPECT_FALSE(bubble.Visible());
    EXPECT_FALSE(t.form.Words->Visible());
    EXPECT_EQ(t.client.results.BubbleVisible, 0) << "no bubble timer";
    // The hook refers to locals that are destroyed before the table, so it is taken out while they
    // still exist.
    t.fake.clock.onSleep = {};
  }
}

TEST(WatchClaimShow, TheClaimVoice) {
  struct Row {
    const char* name;
    int16_t action, kong;
    // This is the only voice file that exists for the row. Any other name would find no file and
    // leave the channel silent, so a playing channel proves that the right name was chosen.
    const char* file;
    bool sounds, playing;
  } rows[] = {
      {"a peng", ActionPeng, 0x43, "v27101002.wav", true, true},
      {"a red-dragon kong", ActionSingleKong, 0x15, "v27101004.wav", true, true},
      {"a pizi kong", ActionSingleKong, 0x27, "v27101003.wav", true, true},
      {"sound off", ActionPeng, 0x43, "v27101002.wav", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The dummy driver needs no sound hardware. It has to be named before InitSound opens the
    // device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ClaimTable t(1.0f, 0);
    InitSound(t.client);
    if (!t.client.sound.Device) GTEST_SKIP() << "no dummy audio device";
    // The trailing slash is needed because the file name is appended to the folder as it stands.
    t.client.sound.VoiceFolder = dir.path() + "/";
    t.client.sound.FunctionSoundsOn = r.sounds ? -1 : 0;
    PlayerInfo& p = t.client.seating.SeatInfo[1];
    p.VoiceSet = "27";
    p.VoiceNumber = "10";
    p.Sex = 1;
    p.VoiceVariant = 0;
    // 220500 frames at 22050 Hz last ten seconds, so the voice cannot have ended by the time it is
    // checked.
    testing_support::WriteWave(dir.path() + "/" + r.file, 22050, 2, testing_support::Signal(220500, 1, 1000));
    t.client.table.PiziTile = 0x27;
    t.client.restore.WatchViewLive = -1;
    t.Claim(1, r.action, 0x43, 0x43, r.kong);
    // In the spectator's view a claim voice plays on the effect channel and not on a channel of
    // the claimer's side.
    EXPECT_EQ(t.client.sound.Device->Playing(SoundDevice::kEffectChannel), r.playing);
    // The pause belongs to the claim and not to its voice, so it is the same with the sound off.
    EXPECT_EQ(t.fake.clock.SleptMs(), 2000);
    t.client.sound.Device.reset();
  }
}

TEST(WatchClaimShow, TheFirstHuMarksTheWinner) {
  ClaimTable t;
  t.client.restore.WatchViewLive = -1;
  t.Claim(0, ActionHu, 0, 0, 0);
  EXPECT_EQ(t.fake.clock.SleptMs(), 0) << "the watched seat's hu shows no bubble";
  EXPECT_EQ(t.client.results.WinnerSide, 0);
  ScoreBoard& board = ScoreWindow(t.client);
  // The colours are read again at each call, so the second comparison sees the board as it is
  // after the later hu.
  const auto names = [&] { return NameColours(board); };
  const std::array<QColor, 4> want = WinnerMarked(0);
  EXPECT_EQ(names(), want);
  t.Claim(2, ActionHu, 0, 0, 0);
  EXPECT_EQ(t.client.results.WinnerSide, 0) << "a later hu changes nothing";
  EXPECT_EQ(names(), want);
}

TEST(WatchMelds, TheLeftSeatsFirstPeng) {
  ClaimTable t(1.0f, 0, 0x43);
  // A reference, so the checks after the claim read the changed record.
  const SeatRecord& left = t.Seat(1);
  // The images must be noted before the claim, which moves the tiles into other slots. Slots 4 and
  // 5 hold the two tiles that join the discard, and slot 6 holds the one that has to make room.
  const int discard = t.client.table.LastTileImage;
  const int f0 = left.Slots[4].Image, f1 = left.Slots[5].Image, moved = left.Slots[6].Image;
  ASSERT_EQ(left.LastMeldSlot, 4);
  t.Claim(1, ActionPeng, 0x43, 0x43, 0x43);
  const struct {
    int slot, image;
    // The meld fills three slots ending at the old LastMeldSlot, here 2 to 4, with the claimed
    // discard last. Down the left side each tile lies 5 further left and 18 lower than the one
    // before.
    double left, top;
  } tiles[] = {{2, f0, 153, 228}, {3, f1, 148, 246}, {4, discard, 143, 264}};
  for (const auto& m : tiles) {
    SCOPED_TRACE(m.slot);
    EXPECT_EQ(left.Slots[m.slot].Image, m.image);
    EXPECT_EQ(left.Slots[m.slot].Kind, SlotPeng);
    EXPECT_EQ(left.Slots[m.slot].Tile, 0x43);
    EXPECT_DOUBLE_EQ(t.Img(m.image).Left(), m.left);
    EXPECT_DOUBLE_EQ(t.Img(m.image).Top(), m.top);
    EXPECT_DOUBLE_EQ(t.Img(m.image).Width(), 45);
    EXPECT_DOUBLE_EQ(t.Img(m.image).Height(), 35);
    EXPECT_EQ(t.PictureOf(m.image), t.TilePicture(PictureIndex(1, 0x43)));
  }
  EXPECT_GT(t.Z(discard), t.Z(f1));
  // The row began as slots 4 to 16 with 13 tiles. Two went into the meld and the tile in slot 6
  // moved to the far end, so slots 7 to 17 now hold 11. LastMeldSlot moves on by three to where
  // the next meld will end.
  EXPECT_EQ(left.FirstConcealed, 7);
  EXPECT_EQ(left.LastMeldSlot, 7);
  EXPECT_EQ(left.ConcealedCount, 11);
  EXPECT_EQ(left.Slots[17].Image, moved);
  EXPECT_DOUBLE_EQ(t.Img(moved).Left(), 78);
  EXPECT_DOUBLE_EQ(t.Img(moved).Top(), 489.5);
  // The bottom river gives the place back; the row is restacked, each later tile in front.
  EXPECT_EQ(t.Seat(0).RiverX, 358);
  EXPECT_EQ(t.Seat(0).RiverY, 438);
  // The tiles of a side row overlap, so their order in depth must follow the slots even after one
  // was moved to the end.
  for (int k = 7; k < 17; ++k) EXPECT_LT(t.Z(left.Slots[k].Image), t.Z(left.Slots[k + 1].Image)) << k;
  EXPECT_EQ(t.client.display.TileWidth[2], 34) << "the meld sizes stay";
}

TEST(WatchMelds, TheWatchedSeatsChiAndConcealedKongs) {
  {
    ClaimTable t(1.0f, 3, 0x43);
    const SeatRecord& me = t.Seat(0);
    const int moved = me.Slots[6].Image;
    const std::array<double, 2> place = t.At(moved);
    t.Claim(0, ActionChi, 0x41, 0x42, 0x43);
    EXPECT_EQ(t.fake.clock.SleptMs(), 0);
    // The step of 43 is the tile's width of 45 less an overlap of 2.
    const double lefts[] = {62, 105, 148};
    for (int j = 0; j < 3; ++j) {
      const int image = me.Slots[1 + j].Image;
      EXPECT_DOUBLE_EQ(t.Img(image).Left(), lefts[j]);
      EXPECT_DOUBLE_EQ(t.Img(image).Top(), 564);
      EXPECT_DOUBLE_EQ(t.Img(image).Width(), 45);
      EXPECT_DOUBLE_EQ(t.Img(image).Height(), 56);
      EXPECT_EQ(t.PictureOf(image), t.TilePicture(PictureIndex(0, static_cast<TileCode>(0x41 + j))));
    }
    EXPECT_EQ(me.Slots[1].Kind, SlotConcealed) << "a chi records only the images";
    EXPECT_EQ(me.Slots[17].Image, moved);
    EXPECT_EQ(t.At(moved), place) << "the bottom seat's moved tile keeps its place";
    EXPECT_EQ(me.ConcealedCount, 11);
  }
  for (int side : {2, 0}) {
    SCOPED_TRACE(side);
    ClaimTable t(1.0f, 1, 0x43);
    const SeatRecord& s = t.Seat(side);
    const int before = s.ConcealedCount;
    // The last tile of the row becomes the fourth of the kong. Its image is read before the claim,
    // because the claim changes both FirstConcealed and the count.
    const int fourth = s.Slots[s.FirstConcealed + before - 1].Image;
    t.Claim(side, ActionConcealedKong, 0x45, 0x45, 0x45);
    EXPECT_EQ(s.ConcealedCount, before - 4);
    EXPECT_EQ(t.client.table.LastTileImage, fourth);
    // Zero means that the replacement tile comes from the back of the wall.
    EXPECT_EQ(t.client.table.DrawFromFront, 0);
    // The picture of a tile's back differs by side: 80 for the top seat and 8 for the watched one.
    const int back = side == 2 ? 80 : 8;
    // The claim has already moved LastMeldSlot on by three, so this goes back to the slot where
    // the kong itself ends.
    const int l = s.LastMeldSlot - 3;
    for (int m = l - 2; m <= l; ++m) EXPECT_EQ(t.PictureOf(s.Slots[m].Image), t.TilePicture(back)) << m;
    // The watched seat's fourth tile shows its face over three backs, while for the top seat all
    // four stay hidden. It lies on the middle tile, 18 higher than the row.
    EXPECT_EQ(t.PictureOf(fourth), t.TilePicture(side == 2 ? 80 : PictureIndex(0, 0x45)));
    EXPECT_DOUBLE_EQ(t.Img(fourth).Top(), s.HandY - 18);
    EXPECT_DOUBLE_EQ(t.Img(fourth).Left(), t.Img(s.Slots[l - 1].Image).Left());
  }
}

TEST(WatchMelds, AnExposedKongOfTheRightSeatsDiscard) {
  ClaimTable t(1.0f, 3, 0x43);
  // The place of the last discard is noted first; taking the tile back must make it the river's
  // next free place again.
  const int16_t x = t.client.table.LastRiverX, y = t.client.table.LastRiverY;
  ASSERT_EQ(t.client.table.RightRiverCount, 1);
  t.Claim(2, ActionExposedKong, 0x43, 0x43, 0x43);
  EXPECT_EQ(t.Seat(3).RiverX, x);
  EXPECT_EQ(t.Seat(3).RiverY, y);
  EXPECT_EQ(t.client.table.RightRiverCount, 0);
  // The back of the wall moves when a tile is drawn, so its image is noted before the draw.
  const int16_t back = t.client.table.WallBack;
  t.Draw(2);
  EXPECT_EQ(t.LastRowImage(2), back) << "the replacement draw from the back";
  // A take-back at 0 leaves the count at 0.
  t.Discard(2, 0x11);
  t.Discard(3, 0x44);
  // The count is forced to 0 although a discard lies in the river, so the take-back has nothing to
  // subtract from.
  t.client.table.RightRiverCount = 0;
  const int16_t first = t.Seat(2).FirstConcealed;
  t.Claim(2, ActionPeng, 0x44, 0x44, 0x44);
  // Without this check a claim that was ignored altogether would also leave the count at 0 and
  // pass.
  ASSERT_EQ(t.Seat(2).FirstConcealed, first + 3) << "the peng was laid out";
  EXPECT_EQ(t.client.table.RightRiverCount, 0);
  t.Turns(3, 1);
  // Had the take-back gone below 0, the next discard would not bring the count to 1 or be recorded
  // at index 0.
  EXPECT_EQ(t.client.table.RightRiverCount, 1);
  EXPECT_EQ(t.client.table.RightRiverImages[0], t.client.table.LastTileImage);
}

TEST(WatchMelds, SingleTileKongs) {
  struct Row {
    const char* name;
    float scale;
    int16_t wild;
    std::vector<int16_t> kongs;  // the watched seat's, in order
    // The offset across is written out for each scale, because the tile's width is rounded and the
    // overlap of 2 is not scaled: 45 * 0.78125 is 35.16, so the second wild row has 35 - 2 = 33.
    double left, top;           // the last kong's place, from HandX and HandY
    int red, wilds;
  } rows[] = {
      {"two red dragons", 1.0f, 0x29, {0x15, 0x15}, 0, -18, 2, 0},
      {"a wild tile", 1.0f, 0x29, {0x29}, 45 - 2, 0, 0, 1},
      {"a wild tile at 0.78125", 0.78125f, 0x29, {0x29}, 35 - 2, 0, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimTable t(r.scale, 1, 0x43);
    t.client.table.WildTile = r.wild;
    const SeatRecord& me = t.Seat(0);
    std::vector<int> images;
    for (int16_t kong : r.kongs) {
      // A single-tile kong uses the last tile of the row, so its image is noted before the claim
      // and becomes the kong.
      images.push_back(t.LastRowImage(0));
      t.Claim(0, ActionSingleKong, kong, kong, kong);
      EXPECT_EQ(t.client.table.DrawFromFront, 0);
      // The replacement draw fills the row again, so the next kong has a last tile of its own to
      // use.
      t.Draw(0);
    }
    const int k = images.back();
    EXPECT_DOUBLE_EQ(t.Img(k).Left(), me.HandX + r.left);
    EXPECT_DOUBLE_EQ(t.Img(k).Top(), me.HandY + r.top * r.scale);
    EXPECT_EQ(t.PictureOf(k), t.TilePicture(PictureIndex(0, r.kongs.back())));
    EXPECT_EQ(me.RedKongs, r.red);
    EXPECT_EQ(me.WildKongs, r.wilds);
    if (r.red) {
      EXPECT_EQ(me.Slots[0].Image, images[0]);
      EXPECT_DOUBLE_EQ(t.Img(images[0]).Top(), 564);
      // In SpecialKongStacks the first index is the row and the second the side. Red dragons count
      // from 0, so the second one is at 1, and the first wild tile is at 4.
      EXPECT_EQ(t.client.table.SpecialKongStacks[1][0], images[1]);
    }
    if (r.wilds) {
      EXPECT_EQ(t.client.table.SpecialKongStacks[4][0], k);
    }
  }
  // The fourth tile of the left seat's peng lies over the peng's middle.
  ClaimTable t(1.0f, 0, 0x43);
  t.Claim(1, ActionPeng, 0x43, 0x43, 0x43);
  t.Discard(1, 0x11);
  t.Draw(1);
  const int k = t.LastRowImage(1);
  t.Claim(1, ActionSingleKong, 0x43, 0x43, 0x43);
  const SeatRecord& left = t.Seat(1);
  EXPECT_DOUBLE_EQ(t.Img(k).Left(), left.HandX - 15);
  EXPECT_DOUBLE_EQ(t.Img(k).Top(), left.HandY + 3 * (35 - 17) - 17);
  EXPECT_EQ(t.PictureOf(k), t.TilePicture(PictureIndex(1, 0x43)));
  // The peng left 11 tiles, the discard 10, the draw 11 again, and the kong takes one.
  EXPECT_EQ(left.ConcealedCount, 10);
}

TEST(WatchMelds, RedAndWildKongStacksOfEverySideAtBothScales) {
  const int design[4][2] = {{45, 56}, {45, 35}, {34, 40}, {45, 35}};
  for (float scale : {1.0f, 0.78125f}) {
    for (int side = 0; side < 4; ++side) {
      ClaimTable t(scale, (side + 1) % 4, 0x43);
      t.client.table.WildTile = 0x29;
      const SeatRecord& s = t.Seat(side);
      const double sx = scale, sy = scale, hx = s.HandX, hy = s.HandY;
      // The window rounds tile sizes to whole pixels, so the test does the same: 56 * 0.78125 =
      // 43.75 becomes 44. The hand's place and the scaled offsets are not rounded.
      const double w = std::nearbyint(design[side][0] * sx), h = std::nearbyint(design[side][1] * sy);
      struct Kong {
        int16_t tile;
        int row;
        double left, top;  // the stack's place below its rows' rise
      };
      const double red_left = side == 3 ? hx - 10 * sx : hx;
      // One place per side, from the bottom seat round to the right one. The 2 at the bottom and
      // the 17 at the right carry no scale factor, unlike the other offsets.
      const double wild[4][2] = {
          {hx + w - 2, hy}, {hx - 5 * sx, hy + h - 17 * sy}, {hx - w, hy}, {hx - 15 * sx, hy - h + 17}};
      // The order matters, because all four kongs are made on the same table: a tile gets into row
      // 1 only when the same kind already has one in row 0.
      const Kong kongs[] = {{0x15, 0, red_left, hy},
                            {0x15, 1, red_left, hy},
                            {0x29, 0, wild[side][0], wild[side][1]},
                            {0x29, 1, wild[side][0], wild[side][1]}};
      for (const Kong& k : kongs) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", side " << side << ", tile " << k.tile << ", row "
                                        << k.row);
        const int image = t.LastRowImage(side);
        t.Claim(side, ActionSingleKong, k.tile, k.tile, k.tile);
        EXPECT_NEAR(t.Img(image).Left(), k.left, 1e-9);
        // Each further row rises by 18 times the scale, so at 0.78125 the second row lies 14.0625
        // higher than the first.
        EXPECT_NEAR(t.Img(image).Top(), k.top - 18 * k.row * sy, 1e-9);
        EXPECT_EQ(t.PictureOf(image), t.TilePicture(PictureIndex(side, k.tile)));
        t.Draw(side);
      }
    }
  }
}

TEST(WatchMelds, ClaimsThatDoNotFitAreIgnored) {
  ClaimTable t(1.0f, 0, 0x43);
  WarningCapture warnings;
  // A fifth red-dragon kong has no stack row left: it is laid out as any other tile.
  SeatRecord& right = t.Seat(3);
  // Setting the count by hand fills the stack's four rows without playing four kongs.
  right.RedKongs = 4;
  t.Claim(3, ActionSingleKong, 0x15, 0x15, 0x15);
  EXPECT_EQ(right.RedKongs, 4);
  // Index 4 is where the wild rows begin, so a fifth red dragon counted as row 4 would have taken
  // the first wild tile's place. It still has to be -1, while the tile itself leaves the row as
  // the count of 12 shows.
  EXPECT_EQ(t.client.table.SpecialKongStacks[4][3], -1);
  EXPECT_EQ(right.ConcealedCount, 12);

  struct Row {
    const char* name;
    uint8_t seat;
    int16_t action, tile;
    // A meld covers this slot and the two before it, so 18 reaches past the last slot, 17, and 1
    // would begin at -1. The other rows use 4, where a meld fits, so that only the bad seat or
    // tile can be what stops them.
    int16_t last_meld;
  } rows[] = {
      {"a meld past slot 17", 8, ActionPeng, 0x43, 18},
      {"a meld below slot 0", 8, ActionExposedKong, 0x43, 1},
      {"seat bit 6", 6, ActionPeng, 0x43, 4},
      {"a tile that is no tile", 8, ActionPeng, 0x4B, 4},
      {"a kong of no tile", 8, ActionSingleKong, 0x0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SeatRecord& left = t.Seat(1);
    left.LastMeldSlot = r.last_meld;
    // A copy and not a reference, taken after the slot was set, so the comparison shows just what
    // the claim itself changed.
    const SeatRecord before = left;
    std::array<int16_t, 3> tiles{r.tile, r.tile, r.tile};
    // Called directly with the raw seat value, so that a seat which does not exist can be passed
    // in.
    WatchShowClaim(t.client, r.action, r.seat, tiles);
    EXPECT_EQ(left.FirstConcealed, before.FirstConcealed);
    EXPECT_EQ(left.ConcealedCount, before.ConcealedCount);
    EXPECT_EQ(left.LastMeldSlot, before.LastMeldSlot);
  }
  EXPECT_TRUE(warnings.Contains("ignored"));
  // An ignored claim must neither end the program nor send anything to the lobby.
  EXPECT_FALSE(t.fake.exit.ended);
  EXPECT_TRUE(t.fake.lobby.frames.isEmpty());
}

}  // namespace
