/*
 * Checks where the dispatcher sends a command: to the running plug-in, to the client's own state
 * and sounds, or to the table display. Each test seats the players or installs a recording plug-in
 * as needed, delivers packets directly and compares the recorded calls or table fields. Flags in
 * the client are 0 or -1, which is why -1 is the value expected for a set one. Tests that compare
 * play and watch mode build a new table for each mode, so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../sound/disk_audio.h"
#include "dispatch_fixture.h"
#include "sound/sound_engine.h"

namespace {

using testing_support::PacketBuilder;

// The table itself does not derive from the gtest class, so a test can also create further
// `DispatchTable` objects as locals.
struct Dispatcher : DispatchTable, ::testing::Test {};

TEST_F(Dispatcher, CommandsWithoutABranchGoWholeToARunningPlugin) {
  struct Row {
    int command;
    int16_t state;
    bool relayed;
  };
  // States 1 and 2 are relayed; 0 and -1 are not, although a plug-in object is installed in those
  // rows too. Command 45 appears with both outcomes, so the state alone decides there.
  const std::vector<Row> rows = {{0, 1, true},  {8, 2, true},  {24, 1, true}, {28, 1, true}, {44, 1, true},
                                 {45, 1, true}, {255, 1, true}, {45, 0, false}, {0, -1, false}, {13, 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    pluginCalls.clear();
    RunPlugin(row.state);
    Deliver(PacketBuilder(row.command).Byte(100, 7));
    EXPECT_EQ(pluginCalls, row.relayed ? QStringList{QString("Rec_MSG %1").arg(row.command)} : QStringList{});
  }
}

TEST_F(Dispatcher, ScoreReadyIsSetAndRelayedOnlyWhileThePluginRuns) {
  RunPlugin(0);
  Deliver(PacketBuilder(46));
  EXPECT_EQ(client.outcome.ScoreInfoReady, 0);
  EXPECT_TRUE(pluginCalls.isEmpty());
  // The same plug-in object stays installed and only its state changes, which shows that the state
  // gates both the flag and the relay.
  client.social.ItemPluginState = 1;
  Deliver(PacketBuilder(46));
  EXPECT_EQ(client.outcome.ScoreInfoReady, -1);
  EXPECT_EQ(pluginCalls, QStringList{"Rec_MSG 46"});
}

TEST_F(Dispatcher, ADealToAnEmptyLocalHandResetsTheItemsOncePerHand) {
  RunPlugin();
  client.table.SkipRiverPlacement = -1;
  Deliver(PacketBuilder(1).Seat(8).Params(0x11, 0x12, 0x13, 0x14));
  EXPECT_EQ(pluginCalls, QStringList{"InitShowNext 1"});
  EXPECT_EQ(client.social.ItemsResetDone, -1);
  EXPECT_EQ(client.table.SkipRiverPlacement, 0);
  pluginCalls.clear();
  // The done flag is put back to 0, so only the four tiles in the local hand can hold back a
  // second reset.
  client.social.ItemsResetDone = 0;
  client.table.SeatTable[0].ConcealedCount = 4;
  Deliver(PacketBuilder(1).Seat(8).Params(0x11, 0x12, 0x13, 0x14));
  EXPECT_TRUE(pluginCalls.isEmpty()) << "the local hand holds tiles";
  EXPECT_EQ(client.social.ItemsResetDone, 0);
}

TEST_F(Dispatcher, ADiscardOfAnySeatClearsTheArmedNotice) {
  Seat(4);
  client.hand.ZhahuNoticeArmed = -1;
  // 0x12 keeps its low nibble, 2. With the local player at bit 4 that is side 1, so the discard
  // comes from another player.
  Deliver(PacketBuilder(2).Seat(0x12).Param(3, 0x45));
  EXPECT_EQ(client.hand.ZhahuNoticeArmed, 0);
  EXPECT_EQ(client.connection.CurrentCommand.Seat, 2) << "the seat bit, cut to its nibble";
  EXPECT_EQ(client.table.LastDiscardTile, 0x45) << "reached the other-seat discard display";
}

TEST(DispatcherSound, EveryDealPlaysTheDealSoundInBothModes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // SDL reads the driver name when audio is opened, so it must be set before `InitSound`.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (int16_t watch : {0, -1}) {
    SCOPED_TRACE(watch);
    DispatchTable t;
    InitSound(t.client);
    if (!t.client.sound.Device) GTEST_SKIP() << "no dummy audio device";
    t.client.sound.FunctionSoundsOn = -1;
    t.client.sound.SoundFiles[SoundDeal] = dir.path() + "/deal.wav";
    // The wave has to outlast the dispatch, since the channel is asked whether it is still playing
    // afterwards.
    testing_support::WriteWave(t.client.sound.SoundFiles[SoundDeal], 22050, 2, testing_support::Signal(220500, 1, 1000));
    t.Seat(4);
    t.client.connection.WatchMode = watch;
    t.Deliver(PacketBuilder(1).Seat(8).Params(0x11, 0x12, 0x13, 0x14));
    EXPECT_TRUE(t.client.sound.Device->Playing(SoundDevice::kEffectChannel));
    // Releases the device before the next pass opens sound on a new table.
    t.client.sound.Device.reset();
  }
}

TEST_F(Dispatcher, DealsDrawsAndDiscardsReachThePlayDisplayOutsideWatchModeOnly) {
  for (int16_t watch : {0, -1}) {
    SCOPED_TRACE(watch);
    DispatchTable t;
    t.Seat(4);
    t.client.connection.WatchMode = watch;
    t.Deliver(PacketBuilder(1).Seat(8).Params(0x11, 0x12, 0x13, 0x14));
    t.Deliver(PacketBuilder(5).Seat(8).Param(3, 0x15));
    t.Deliver(PacketBuilder(2).Seat(8).Param(3, 0x15));
    EXPECT_EQ(t.client.table.SeatTable[3].ConcealedCount, 4) << "four dealt, one drawn, one discarded";
    EXPECT_EQ(t.client.table.LastDiscardTile, 0x15);
    // Play mode leaves the discard in the middle until the next draw; watch mode puts it into the
    // discarder's river at once.
    const forms::Image& discard = t.form.MJ_Image(t.client.table.LastTileImage);
    const SeatRecord& right = t.client.table.SeatTable[3];
    // In play mode the two positions must differ in at least one coordinate; in watch mode both
    // must match.
    EXPECT_EQ(discard.Left() == right.RiverRowX && discard.Top() == right.RiverRowY, watch != 0);
  }
}

TEST_F(Dispatcher, CommandsOfLaterWorkAndChatLinesChangeNothing) {
  Seat(4);
  const TableModel before = client.table;
  for (int command : {9, 15, 17, 19}) {
    SCOPED_TRACE(command);
    // The plug-in runs, so an empty call list comes from the command and not from a stopped
    // plug-in.
    RunPlugin();
    pluginCalls.clear();
    Deliver(PacketBuilder(command).Seat(8).Params(1, 2, 3, 4));
    EXPECT_TRUE(pluginCalls.isEmpty()) << "a branch of its own, not relayed";
    EXPECT_EQ(client.table.SeatTable[0].SeatBit, before.SeatTable[0].SeatBit);
    EXPECT_EQ(client.table.WallFront, before.WallFront);
  }
}

}  // namespace
