/*
 * Sends the wild tile command to a dealt table and checks the stored tile codes, the panel, the
 * wall, the sorting of the local hand and, for a run, the animation and sound. The indicator comes
 * off the front of the wall and is shown on its back. A run makes the handler wait, and that wait
 * goes by the fake clock, so a test can measure it or look in through the clock's hook.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "dispatch/wild_tile.h"
#include "sound/sound_device.h"
#include "sound/sound_engine.h"
#include "hand_table_fixture.h"
#include "support/warning_capture.h"

namespace {

using testing_support::PacketBuilder;

// The chain works on a temporary, so the builder is moved into the return value before the
// temporary goes.
PacketBuilder WildTile(int run, int wild, int indicator, uint8_t pizi) {
  return std::move(PacketBuilder(CmdWildTile).Params(0, run, wild, indicator).Byte(16, pizi));
}

TEST(WildTile, PiziTileByRuleAndIndicator) {
  struct Row {
    const char* name;
    int indicator;
    uint8_t byte16;
    uint8_t mode;
    TileCode pizi;
  };
  // Only a 1 in byte 16 turns the rule on; 2 counts as off and is stored as mode 0. With the rule
  // on the pizi tile follows from the indicator, with it off it is 0x16 for either indicator.
  const Row rows[] = {
      {"rule on, red dragon gives north", 0x15, 1, 1, 0x14},
      {"rule on, 3 bamboo stays", 0x23, 1, 1, 0x23},
      {"rule off (0): green dragon", 0x23, 0, 0, 0x16},
      {"rule off (2): green dragon", 0x15, 2, 0, 0x16},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandDispatchTable t;
    // Starts at 1 so that the off rows prove a 0 is written.
    t.client.table.PiziMode = 1;
    t.Dispatch(WildTile(0, 0x24, r.indicator, r.byte16));
    EXPECT_EQ(t.client.table.IndicatorTile, r.indicator);
    EXPECT_EQ(t.client.table.WildTile, 0x24);
    EXPECT_EQ(t.client.table.PiziMode, r.mode);
    EXPECT_EQ(t.client.table.PiziTile, r.pizi);
    const bool on = r.mode == 1;
    EXPECT_EQ(t.form.WeXalPiZi->Visible(), on);
    EXPECT_EQ(t.form.WeXal->Visible(), !on);
    EXPECT_EQ(t.form.PZ_Image->Visible(), on);
    EXPECT_TRUE(t.form.VQX_Image->Visible());
    EXPECT_EQ(t.form.VQX_Image->PictureId(), t.TilePicture(PictureIndex(4, 0x24)));
    if (on) {
      EXPECT_EQ(t.form.PZ_Image->PictureId(), t.TilePicture(PictureIndex(4, r.pizi)));
    }
    // The rule picks the panel and its stored picture, and the tile offsets go with it: 15 and 55
    // with pizi, 20 and 59 without.
    const forms::Image& panel = on ? *t.form.WeXalPiZi : *t.form.WeXal;
    const forms::Image& store = on ? *t.form.pzwexalImg : *t.form.wexalImg;
    EXPECT_TRUE(*panel.Picture() == *store.Picture()) << "the plain panel picture";
    EXPECT_DOUBLE_EQ(t.form.VQX_Image->Left(), panel.Left() + (on ? 15 : 20));
    EXPECT_DOUBLE_EQ(t.form.VQX_Image->Top(), panel.Top() + (on ? 55 : 59));
    if (on) {
      EXPECT_DOUBLE_EQ(t.form.PZ_Image->Left(), t.form.VQX_Image->Left() + 50) << "the pizi tile beside the wild one";
      EXPECT_DOUBLE_EQ(t.form.PZ_Image->Top(), t.form.VQX_Image->Top());
    }
    EXPECT_FALSE(t.form.uc_lianWex->Visible()) << "no run, no animation";
    EXPECT_EQ(t.fake.clock.NowMs(), 1'000'000) << "and no wait";
  }
}

TEST(WildTile, IndicatorTakenFromTheFrontAndHandSortedWithWildTilesFirst) {
  HandDispatchTable t(1.0f, 135);
  // The first draw takes place 135 and wraps the front to 0; four more bring it to 4, where the
  // indicator is taken.
  for (int16_t tile : {0x81, 0x29, 0x45, 0x29, 0x11}) t.Draw(0, tile);
  t.Dispatch(WildTile(0, 0x29, 0x28, 0));
  EXPECT_EQ(t.client.hand.IndicatorWallPos, 4) << "the front before the command, after five draws";
  EXPECT_EQ(t.client.table.WallFront, 5);
  const SeatRecord& me = t.Seat(0);
  // The concealed tiles start at slot 4. 0x11 is the lowest code drawn, yet the two 0x29 come
  // first because they are wild.
  EXPECT_EQ(me.Slots[4].Tile, 0x29);
  EXPECT_EQ(me.Slots[5].Tile, 0x29);
  EXPECT_EQ(me.WildCount, 2);
  EXPECT_EQ(t.PictureOf(4), t.TilePicture(PictureIndex(t.client.table.WallBack / 34, 0x28)))
      << "face up on the back of the wall, in that wall side's view";
}

TEST(WildTile, FrontAt135MovesOnTo0) {
  HandDispatchTable t(1.0f, 135);
  t.Dispatch(WildTile(0, 0x29, 0x28, 0));
  EXPECT_EQ(t.client.hand.IndicatorWallPos, 135);
  EXPECT_EQ(t.client.table.WallFront, 0);
}

TEST(WildTile, WatchModeLeavesTheWatchedHandUnsorted) {
  HandDispatchTable t;
  for (int16_t tile : {0x81, 0x29}) t.Draw(0, tile);
  t.client.connection.WatchMode = -1;
  t.Dispatch(WildTile(0, 0x29, 0x28, 0));
  // Still in draw order; sorting would have put the wild 0x29 here.
  EXPECT_EQ(t.Seat(0).Slots[4].Tile, 0x81);
}

TEST(WildTile, CodesWithoutAPictureShowNone) {
  HandDispatchTable t;
  testing_support::WarningCapture warnings;
  // Suit nibble 3 and rank 0x0F: by the formula these would pick pictures past the table.
  t.Dispatch(WildTile(0, 0x3F, 0x9F, 1));
  EXPECT_EQ(t.form.VQX_Image->PictureId(), -1);
  EXPECT_EQ(t.form.PZ_Image->PictureId(), -1);
  EXPECT_TRUE(warnings.Contains("no picture"));
}

// A run whose control never ends its pass: the table window is never shown, so the control is
// paused or never plays; the dispatcher goes on within the limit and the control is stopped.
TEST(WildTile, RunAnimationWaitIsBounded) {
  HandDispatchTable t;
  const qint64 start = t.fake.clock.NowMs();
  t.Dispatch(WildTile(3, 0x29, 0x28, 0));
  // The limit is in seconds and the clock in milliseconds, with 100 ms left for overrun.
  EXPECT_LE(t.fake.clock.NowMs() - start, static_cast<qint64>(kWildRunWaitLimit * 1000) + 100);
  EXPECT_EQ(t.form.uc_lianWexGif->Action(), anigif::ActionStop);
  EXPECT_FALSE(t.form.img_lianWexBack->Visible());
  EXPECT_EQ(t.client.hand.WildRunCount, 3);
  // If the two stored pictures were equal, the next check would hold for either panel.
  ASSERT_FALSE(*t.form.lianwexImg->Picture() == *t.form.wexalImg->Picture());
  EXPECT_TRUE(*t.form.WeXal->Picture() == *t.form.lianwexImg->Picture()) << "the run panel picture";
}

TEST(WildTile, TheRunPlaysOverItsBackPicture) {
  HandDispatchTable t;
  bool backShown = false, animationShown = false;
  // Both controls are hidden again by the time Dispatch returns, so the hook has to remember
  // having seen them during the wait.
  t.fake.clock.onEvents = [&] {
    backShown = backShown || t.form.img_lianWexBack->Visible();
    animationShown = animationShown || t.form.uc_lianWex->Visible();
  };
  t.Dispatch(WildTile(3, 0x29, 0x28, 0));
  // The hook refers to locals that are destroyed before the table, so it is taken off here.
  t.fake.clock.onEvents = {};
  EXPECT_TRUE(backShown);
  EXPECT_TRUE(animationShown);
  EXPECT_FALSE(t.form.img_lianWexBack->Visible()) << "both go when the pass ends";
}

// The run's sound on the effect channel, through the real device (SDL's dummy driver).
TEST(WildTile, OnlyARunPlaysItsSound) {
  QTemporaryDir dir;
  const QString wave = dir.filePath("lianwex.wav");
  {
    // The inner scope closes the file, so its bytes are written out before the device is asked to
    // play it.
    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A mono 16-bit wave at 44.1 kHz of four frames.
    file.write(QByteArray::fromHex("52494646" "2c000000" "57415645" "666d7420" "10000000" "01000100" "44ac0000"
                                   "88580100" "02001000" "64617461" "08000000"));
    file.write(QByteArray(8, '\x11'));
  }
  for (int run : {0, 1}) {
    SCOPED_TRACE(run);
    HandDispatchTable t;
    t.client.sound.FunctionSoundsOn = -1;
    InitSound(t.client);
    // Stops the test if no device was made, since the last check goes through this pointer.
    ASSERT_TRUE(t.client.sound.Device);
    t.client.sound.SoundFiles[SoundWildRun] = wave;
    t.Dispatch(WildTile(run, 0x29, 0x28, 0));
    EXPECT_EQ(t.client.sound.Device->HasSound(SoundDevice::kEffectChannel), run == 1);
  }
}

}  // namespace
