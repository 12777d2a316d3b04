// The spectator's deals and draws standing face down, its discards turned up into the river grid
// (enlarged for a second once the view is live), and the snapshot's face-down rivers on that grid.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <QTemporaryDir>

#include "sound/disk_audio.h"
#include "sound/sound_engine.h"
#include "spectator/snapshot_layout.h"
#include "support/warning_capture.h"
#include "watch_fixture.h"

namespace {

using testing_support::WarningCapture;

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST(WatchRiver, DiscardsFollowTheRiverGrid) {
  struct Row {
    const char* name;
    float scale;
    int side;
    int nth;
    int16_t tile;
    // At scale 1 the place itself; otherwise the offset from the river's row start.
    bool from_row_start;
    double left, top, width, height;
    int picture;  // PictureIndex of the face: 36 x side + 9 x suit index + rank - 1
  } rows[] = {
      {"left, 8th", 1.0f, 1, 8, 0x43, false, 252, 364, 48, 35, 36 + 18 + 2},
      {"left, 9th starts column 2", 1.0f, 1, 9, 0x43, false, 330, 238, 48, 35, 36 + 18 + 2},
      {"bottom, 9th a row up", 1.0f, 0, 9, 0x43, false, 358, 406, 36, 50, 18 + 2},
      {"bottom, 9th at 0.78125", 0.78125f, 0, 9, 0x43, true, 0, -25, 28, 39, 18 + 2},
      {"top, 9th, 5 of dots", 1.0f, 2, 9, 0x85, false, 635, 260, 30, 36, 103},
      {"right, 9th", 1.0f, 3, 9, 0x23, false, 715, 438, 48, 35, 108 + 9 + 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    WatchTable t(r.scale);
    t.DealHand(0);
    const std::vector<int> images = t.Turns(r.side, r.nth, r.tile);
    const int image = images.back();
    const SeatRecord& s = t.Seat(r.side);
    const double left = r.from_row_start ? s.RiverRowX + r.left : r.left;
    const double top = r.from_row_start ? s.RiverRowY + r.top : r.top;
    const forms::Image& img = t.Img(image);
    EXPECT_DOUBLE_EQ(img.Left(), left);
    EXPECT_DOUBLE_EQ(img.Top(), top);
    EXPECT_DOUBLE_EQ(img.Width(), r.width);
    EXPECT_DOUBLE_EQ(img.Height(), r.height);
    EXPECT_TRUE(img.Visible());
    EXPECT_EQ(t.PictureOf(image), t.TilePicture(r.picture));
    EXPECT_EQ(t.client.table.LastRiverX, left);
    EXPECT_EQ(t.client.table.LastRiverY, top);
    EXPECT_EQ(t.client.table.LastDiscardSide, r.side);
    EXPECT_EQ(t.client.table.LastDiscardTile, r.tile);
    EXPECT_EQ(s.ConcealedCount, 13);
    EXPECT_EQ(t.client.loop.BlinkCount, 0) << "no blink";
    EXPECT_GT(t.Z(t.client.hand.IndicatorWallPos), t.Z(image)) << "the indicator to the front";
  }
}

TEST(WatchRiver, EveryRiversStepsRowsAndColumnsAtBothScales) {
  // Places from the river's row start of the 2nd, 9th, 10th and 17th discard: the per-tile shift
  // of 5 pixels of the side rivers is not scaled, the 5 of a new column's overlap is.
  struct Row {
    float scale;
    int side;
    std::array<std::array<int, 2>, 4> places;
  } rows[] = {
      {1.0f, 0, {{{36, 0}, {0, -32}, {36, -32}, {0, -64}}}},
      {1.0f, 1, {{{-5, 18}, {43, 0}, {38, 18}, {86, 0}}}},
      {1.0f, 2, {{{-30, 0}, {0, 22}, {-30, 22}, {0, 44}}}},
      {1.0f, 3, {{{-5, -18}, {-43, 0}, {-48, -18}, {-86, 0}}}},
      {0.78125f, 0, {{{28, 0}, {0, -25}, {28, -25}, {0, -50}}}},
      {0.78125f, 1, {{{-5, 14}, {34, 0}, {29, 14}, {68, 0}}}},
      {0.78125f, 2, {{{-23, 0}, {0, 17}, {-23, 17}, {0, 34}}}},
      {0.78125f, 3, {{{-5, -14}, {-34, 0}, {-39, -14}, {-68, 0}}}},
  };
  const int nth[4] = {2, 9, 10, 17};
  for (const Row& r : rows) {
    WatchTable t(r.scale);
    t.DealHand(0);
    const std::vector<int> images = t.Turns(r.side, 17);
    const SeatRecord& s = t.Seat(r.side);
    for (size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "scale " << r.scale << ", side " << r.side << ", discard " << nth[k]);
      const forms::Image& img = t.Img(images[static_cast<size_t>(nth[k] - 1)]);
      EXPECT_EQ(img.Left(), s.RiverRowX + r.places[k][0]);
      EXPECT_EQ(img.Top(), s.RiverRowY + r.places[k][1]);
    }
  }
}

TEST(WatchRiver, TheRightRiverRestacksItsColumns) {
  WatchTable t(1.0f);
  t.DealHand(0);
  const std::vector<int> images = t.Turns(3, 17);
  EXPECT_EQ(t.client.table.RightRiverCount, 17);
  // Within column 2 the older tile lies in front; column 3 lies in front of column 2.
  for (int e = 8; e < 15; ++e) EXPECT_GT(t.Z(images[e]), t.Z(images[e + 1])) << e;
  for (int e = 8; e < 16; ++e) EXPECT_GT(t.Z(images[16]), t.Z(images[e])) << e;
  EXPECT_DOUBLE_EQ(t.Img(images[16]).Left(), 672) << "column 3 starts 43 px left of column 2";
}

TEST(WatchDiscard, TheLiveViewShowsTheTileEnlargedForASecond) {
  WatchTable t(1.0f);
  t.form.resize(1024, 768);
  t.form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.form));
  t.DealHand(0);

  // Before the first snapshot: straight into the river, no pause.
  t.Turns(2, 1, 0x85);
  EXPECT_EQ(t.fake.clock.SleptMs(), 0);
  EXPECT_DOUBLE_EQ(t.Img(t.client.table.LastTileImage).Left(), 635);

  t.client.restore.WatchViewLive = -1;
  t.Draw(1);
  const int image = t.LastRowImage(1);
  const QColor before = t.form.Pic1->grab().toImage().pixelColor(512, 384);
  struct Seen {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    QColor centre;
    int paints = 0;
  } seen;
  PaintCounter counter;
  t.form.Pic1->widget().installEventFilter(&counter);
  t.fake.clock.onSleep = [&](qint64) {
    const int paints = counter.paints;  // before the grab, which paints too
    const forms::Image& img = t.Img(image);
    seen = {img.Left(), img.Top(), img.Width(), img.Height(), img.Visible(),
            t.form.Pic1->grab().toImage().pixelColor(512, 384), paints};
  };
  counter.paints = 0;
  t.Discard(1, 0x43);
  EXPECT_EQ(t.fake.clock.SleptMs(), 1000);
  EXPECT_DOUBLE_EQ(seen.width, 1.2 * 48);
  EXPECT_DOUBLE_EQ(seen.height, 1.2 * 35);
  EXPECT_DOUBLE_EQ(seen.left, (1024 - 1.2 * 48) / 2);
  EXPECT_DOUBLE_EQ(seen.top, (768 - 1.2 * 35) / 2);
  EXPECT_TRUE(seen.visible);
  EXPECT_NE(seen.centre, before) << "the enlarged tile is in the picture during the pause";
  EXPECT_GT(seen.paints, 0) << "and painted on screen before it: no event is handled while it lasts";
  t.form.Pic1->widget().removeEventFilter(&counter);
  // Then in the left river.
  EXPECT_DOUBLE_EQ(t.Img(image).Left(), 287);
  EXPECT_DOUBLE_EQ(t.Img(image).Width(), 48);
  t.fake.clock.onSleep = {};
}

TEST(WatchDiscard, TheDiscardersVoice) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WatchTable t(1.0f);
  InitSound(t.client);
  if (!t.client.sound.Device) GTEST_SKIP() << "no dummy audio device";
  t.client.sound.VoiceFolder = dir.path() + "/";
  PlayerInfo& p = t.client.seating.SeatInfo[2];
  p.VoiceSet = "27";
  p.VoiceNumber = "10";
  p.Sex = 1;
  p.VoiceVariant = 3;
  // Only the name the routine must build exists: "v", 27, 10, 1, 3, then 8 and 3 for the 3 of
  // characters.
  testing_support::WriteWave(dir.path() + "/v2710138" "3.wav", 22050, 2, testing_support::Signal(220500, 1, 1000));
  t.DealHand(0);
  auto playing = [&] { return t.client.sound.Device->Playing(SoundDevice::kEffectChannel); };
  t.Turns(2, 1, 0x43);
  EXPECT_FALSE(playing()) << "sound off";
  t.client.sound.FunctionSoundsOn = -1;
  t.Turns(2, 1, 0x43);
  EXPECT_TRUE(playing());
  t.client.sound.Device.reset();
}

TEST(WatchDiscard, ServerInputThatFitsNothingIsIgnored) {
  WatchTable t(1.0f);
  t.DealHand(0);
  WarningCapture warnings;
  // A discard from an empty row: no image, the count stays 0, the discard is still noted.
  SeatRecord& left = t.Seat(1);
  left.ConcealedCount = 0;
  t.client.table.LastTileImage = 50;
  t.Discard(1, 0x27);
  EXPECT_EQ(left.ConcealedCount, 0);
  EXPECT_EQ(t.client.table.LastDiscardTile, 0x27);
  EXPECT_EQ(t.client.table.LastDiscardSide, 1);
  EXPECT_EQ(t.client.table.LastTileImage, -1) << "nothing in the river for a claim to take";
  EXPECT_TRUE(warnings.Contains("no tile to discard"));

  struct Row {
    const char* name;
    uint8_t seat;
    int16_t tile;
  } rows[] = {{"seat bit 3", 3, 0x43}, {"seat bit 16", 16, 0x43}, {"no tile 0x4A", 8, 0x4A}, {"no tile 0", 8, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int before = t.Seat(2).ConcealedCount;
    WatchShowDiscard(t.client, r.seat, r.tile, -1);
    EXPECT_EQ(t.Seat(2).ConcealedCount, before);
    EXPECT_EQ(t.client.table.LastDiscardTile, 0x27);
  }
  EXPECT_FALSE(t.fake.exit.ended);
  EXPECT_TRUE(t.fake.lobby.frames.isEmpty());
}

TEST(WatchDraw, DealsAndDrawsStandFaceDown) {
  WatchTable t(1.0f);
  // The left seat's first deal: slots 4 to 7, each in front of the one before.
  t.Deal(1);
  const SeatRecord& left = t.Seat(1);
  for (int k = 4; k < 8; ++k) {
    SCOPED_TRACE(k);
    const int image = left.Slots[k].Image;
    EXPECT_EQ(image, 40 + k - 4);
    EXPECT_DOUBLE_EQ(t.Img(image).Top(), 192 + 17.5 * k);
    EXPECT_DOUBLE_EQ(t.Img(image).Left(), 163 - 5 * k);
    EXPECT_DOUBLE_EQ(t.Img(image).Width(), 35);
    EXPECT_DOUBLE_EQ(t.Img(image).Height(), 66);
    EXPECT_EQ(t.PictureOf(image), t.TilePicture(43));
    if (k > 4) {
      EXPECT_GT(t.Z(image), t.Z(left.Slots[k - 1].Image));
    }
  }
  EXPECT_EQ(t.client.table.WallFront, 44);

  for (int side : {0, 2, 3}) t.Deal(side);
  for (int round = 0; round < 2; ++round)
    for (int side = 0; side < 4; ++side) t.Deal(side);
  for (int side = 0; side < 4; ++side) t.Draw(side, 0x29);
  // The watched seat's codes are kept, its tiles show the back only.
  const SeatRecord& me = t.Seat(0);
  EXPECT_EQ(me.Slots[4].Tile, 0x11);
  EXPECT_EQ(me.Slots[16].Tile, 0x29);
  for (int k = 4; k < 17; ++k) EXPECT_EQ(t.PictureOf(me.Slots[k].Image), t.TilePicture(7)) << k;

  // Once the wild tile is known a draw lies half a tile apart; the next draw closes it up.
  t.client.table.WildTile = 0x29;
  t.Draw(0, 0x21);
  const int drawn = me.Slots[17].Image;
  EXPECT_DOUBLE_EQ(t.Img(drawn).Left(), 19 + 48 * 17 + 24);
  t.Discard(0, 0x21);
  ASSERT_EQ(me.ConcealedCount, 13);
  t.Draw(0, 0x22);
  ASSERT_EQ(me.ConcealedCount, 14);
  const int16_t prev = me.Slots[16].Image;
  EXPECT_DOUBLE_EQ(t.Img(prev).Left(), 19 + 48 * 16) << "back in line";
  EXPECT_DOUBLE_EQ(t.Img(me.Slots[17].Image).Left(), 19 + 48 * 17 + 24);

  // A replacement draw of the right seat: from WallBack, where a front draw would lie, behind the
  // tiles below it; the indicator rides on the new back stack. The next draw is from the front.
  t.client.hand.IndicatorWallPos = 0;
  const SeatRecord& right = t.Seat(3);
  const int16_t back = t.client.table.WallBack, front = t.client.table.WallFront;
  t.client.table.DrawFromFront = 0;
  t.Draw(3);
  const int k = right.FirstConcealed + right.ConcealedCount - 1;
  EXPECT_EQ(right.Slots[k].Image, back);
  EXPECT_DOUBLE_EQ(t.Img(back).Left(), right.HandX - 5 * (k + 1));
  EXPECT_DOUBLE_EQ(t.Img(back).Top(), right.HandY - 17.5 * (k + 1));
  EXPECT_LT(t.Z(back), t.Z(right.Slots[k - 1].Image));
  const int16_t next_back = t.client.table.WallBack;
  EXPECT_EQ(next_back, NextWallBack(back));
  EXPECT_DOUBLE_EQ(t.Img(0).Left(), t.Img(next_back).Left());
  const double raise[] = {22, 20, 16, 20};
  EXPECT_DOUBLE_EQ(t.Img(0).Top(), t.Img(next_back).Top() - raise[next_back / 34]) << "the indicator on the new back stack";
  EXPECT_EQ(t.client.table.DrawFromFront, -1);
  EXPECT_EQ(t.client.table.WallFront, front);
  t.Discard(3, 0x43);
  t.Draw(3);
  EXPECT_EQ(right.Slots[k].Image, front);
}

TEST(WatchDraw, TilesPastTheLastSlotAreNotPlacedButTheWallMovesOn) {
  WatchTable t(0.78125f);
  t.DealHand(0);
  SeatRecord& top = t.Seat(2);
  top.ConcealedCount = 13;
  top.FirstConcealed = 4;
  t.Draw(2);  // slot 17, the last one
  WarningCapture warnings;
  const int16_t front = t.client.table.WallFront;
  t.Deal(2);
  EXPECT_EQ(top.ConcealedCount, 14);
  EXPECT_EQ(t.client.table.WallFront, front + 4);
  EXPECT_TRUE(warnings.Contains("no slot for a tile"));
  t.client.table.DrawFromFront = 0;
  const int16_t back = t.client.table.WallBack;
  t.Draw(2);
  EXPECT_EQ(t.client.table.WallBack, NextWallBack(back));
  EXPECT_FALSE(t.fake.exit.ended);
  WatchShowDraw(t.client, 5, 1, {});
  WatchShowDraw(t.client, 4, 2, {});
  EXPECT_EQ(t.client.table.WallFront, front + 4) << "a bad seat or count moves nothing";
}

TEST(WatchSnapshot, TheRiversLieFaceDownOnTheSameGrid) {
  struct Row {
    const char* name;
    float scale;
    int drawn_on_entry, front_count;
    std::array<int16_t, 4> discards;
    int placed;
  } rows[] = {
      {"nine of the top seat, none of the others", 1.0f, 0, 60, {0, 0, 9, 0}, 9},
      {"nine at the small scale", 0.78125f, 0, 60, {0, 0, 9, 0}, 9},
      {"drawn above the front count on entry", 1.0f, 61, 60, {3, 3, 3, 3}, 0},
      {"a front count past the wall stops at 136", 1.0f, 130, 255, {4, 4, 4, 4}, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    WatchTable t(r.scale, 0);
    WatchTable live(r.scale, 0);
    live.DealHand(0);
    const std::vector<int> turns = live.Turns(2, 9);
    RestoreState& d = t.client.restore;
    d.SnapshotDrawn = static_cast<int16_t>(r.drawn_on_entry);
    d.SnapshotFrontCount = static_cast<int16_t>(r.front_count);
    d.SnapshotSeatBytes = r.discards;
    const SeatRecord bottom = t.Seat(0);
    LayOutSnapshotDiscards(t.client);
    EXPECT_EQ(d.SnapshotDrawn, r.drawn_on_entry + r.placed);
    // A spectator's draws move nothing into a river: the last placeholder stays the discard a
    // claim right after the snapshot takes back.
    EXPECT_EQ(t.client.table.LastTileImage, r.placed ? r.drawn_on_entry + r.placed - 1 : -1);
    if (r.discards[0] == 0) {
      EXPECT_EQ(t.Seat(0).RiverX, bottom.RiverX) << "no discards, no move";
      EXPECT_EQ(t.Seat(0).RiverY, bottom.RiverY);
    }
    if (r.placed == 9) {
      const int ninth = r.drawn_on_entry + 8;
      EXPECT_DOUBLE_EQ(t.Img(ninth).Left(), live.Img(turns[8]).Left());
      EXPECT_DOUBLE_EQ(t.Img(ninth).Top(), live.Img(turns[8]).Top());
      EXPECT_DOUBLE_EQ(t.Img(ninth).Width(), live.Img(turns[8]).Width());
      EXPECT_EQ(t.PictureOf(ninth), t.TilePicture(80));
      EXPECT_EQ(t.client.table.LastDiscardSide, 2);
      EXPECT_EQ(t.Seat(2).RiverX, live.Seat(2).RiverX);
      EXPECT_EQ(t.Seat(2).RiverY, live.Seat(2).RiverY);
    }
  }
}

TEST(WatchSnapshot, TheIndicatorOnASideTwoBackStack) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    WatchTable t(scale, 0);
    t.client.table.WallBack = 80;
    t.client.table.IndicatorTile = 0x85;
    ShowIndicatorOnWall(t.client, 5);
    EXPECT_DOUBLE_EQ(t.Img(5).Width(), 30 * scale);
    EXPECT_DOUBLE_EQ(t.Img(5).Height(), 36 * scale);
    EXPECT_DOUBLE_EQ(t.Img(5).Top(), t.Img(80).Top() - 16);
    EXPECT_DOUBLE_EQ(t.Img(5).Left(), t.Img(80).Left());
    EXPECT_EQ(t.PictureOf(5), t.TilePicture(103));
  }
}

}  // namespace
