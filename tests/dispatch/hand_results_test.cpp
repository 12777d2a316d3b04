// The hand end through the dispatcher: the hand scores, the result items and the revealed hands
// with their wall tiles, on a laid-out table.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>

#include "core/ini_file.h"
#include "dispatch_fixture.h"
#include "hand_table_fixture.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "results/zhahu_notice.h"

using testing_support::PacketBuilder;

namespace {

// The plug-in is stopped so that the client shows its own boards, and the archive goes to a
// temporary folder. Tests that need a second hand with clean counters create another
// `HandEndTable` rather than resetting this one.
struct HandEndTable : HandDispatchTable {
  HandEndTable() {
    client.connection.ProgramFolder = folder.path();
    client.social.ItemPluginState = PluginStopped;
  }
  // `coin` goes to bytes 16 to 23, lowest first, and elements left out are 0. A `negate` of 1
  // keeps the sign, and 0 turns it round. `fan` is a word whose value is read back as a signed
  // byte.
  static PacketBuilder Score(int side, std::array<quint8, 8> coin, int negate = 1, int fan = 0) {
    PacketBuilder p(CmdHandScore);
    p.Seat(Bit(side)).Param(1, negate).Param(3, fan);
    for (int i = 0; i < 8; ++i) p.Byte(16 + i, coin[static_cast<size_t>(i)]);
    return p;
  }
  // Sets only the four words; tests add scores, titles or caps with further builder calls on the
  // result.
  static PacketBuilder Items(int side, std::array<int, 4> params) {
    PacketBuilder p(CmdResultItems);
    p.Seat(Bit(side)).Params(params[0], params[1], params[2], params[3]);
    return p;
  }
  QTemporaryDir folder;
};
struct HandEnd : HandEndTable, ::testing::Test {};

TEST_F(HandEnd, CoinResultsAndFansAreReadSigned) {
  // 0xDC, 0x05 is 220 + 5 * 256 = 1500, and fan 254 reads as -2. The smallest 64-bit value has no
  // positive counterpart, so negating it is expected to stop at the largest. A 1 in the fifth byte
  // is 2^32, which would be lost if only four bytes were read.
  struct Row {
    const char* name;
    std::array<quint8, 8> coin;
    int negate, fan;
    int64_t coins;
    int16_t fans;
  } rows[] = {
      {"all FF is -1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, 254, -1, -2},
      {"DC 05 is 1500", {0xDC, 0x05}, 1, 128, 1500, -128},
      {"Params(1) 0 negates", {0xDC, 0x05}, 0, 127, -1500, 127},
      {"byte 23 0x80 is negative", {0, 0, 0, 0, 0, 0, 0, 0x80}, 1, 0, std::numeric_limits<int64_t>::min(), 0},
      {"the most negative negated saturates", {0, 0, 0, 0, 0, 0, 0, 0x80}, 0, 0, std::numeric_limits<int64_t>::max(), 0},
      {"2^32 is kept whole", {0, 0, 0, 0, 1, 0, 0, 0}, 1, 0, 4294967296LL, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Dispatch(Score(2, r.coin, r.negate, r.fan));
    EXPECT_EQ(Seat(2).CoinResult, r.coins);
    EXPECT_EQ(client.results.FanCounts[2], r.fans);
  }
}

TEST_F(HandEnd, ADrawnHandShowsItsBoardArchivesItAndCountsDownFromFifteen) {
  client.hand.HandsPlayed = 3;
  client.hand.HandInProgress = -1;
  client.input.ButtonLatch[2] = -1;
  // The first list holds the names and the second the face indexes as text, both by side. Only "3"
  // is a usable index here.
  client.seating.SeatDisplay[0] = {"甲", "乙", "丙", "丁"};
  client.seating.SeatDisplay[1] = {"3", "x", "25", ""};
  for (int side = 0; side < 4; ++side) {
    // Checked before each score, so a board that came up after fewer than four would be caught.
    EXPECT_FALSE(ScoreWindow(client).isVisible());
    Dispatch(Score(side, {}));
    // Departures are held back from the first score on and let go with the fourth, when the drawn
    // hand's board is up.
    EXPECT_EQ(client.loop.DeferPlayerLeft, side < 3 ? -1 : 0);
  }
  ScoreBoard& board = ScoreWindow(client);
  EXPECT_TRUE(board.isVisible());
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(board.State(i).ListCount(), 1);
    EXPECT_EQ(board.State(i).List(0), QStringLiteral("      黄  庄"));
    EXPECT_EQ(board.State(i + 4).List(0), QStringLiteral("最终分：0金币"));
    EXPECT_EQ(board.ID(i).Caption(), client.seating.SeatDisplay[0][i]);
    EXPECT_EQ(HeroWindow(client).Grade(i).ListCount(), 1);
    EXPECT_EQ(HeroWindow(client).Grade(i).List(0), QStringLiteral("        0金币"));
  }
  // A face index that is no number 0..19 shows portrait 0.
  EXPECT_EQ(board.Tou(0).PictureId(), client.display.FacePictures[3]);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(board.Tou(i).PictureId(), client.display.FacePictures[0]);
  ASSERT_EQ(HeroWindow(client).Num->ListCount(), 1);
  EXPECT_EQ(HeroWindow(client).Num->List(0), QStringLiteral("           3"));
  EXPECT_EQ(form.Sysmsg(0).List(0), QStringLiteral("请点击【继续】按钮继续游戏！"));
  EXPECT_EQ(form.Sysmsg(1).List(0), QStringLiteral("游戏将在15秒内开始"));
  EXPECT_EQ(client.input.ButtonLatch[2], 0);
  EXPECT_EQ(client.hand.HandInProgress, 0);
  EXPECT_TRUE(client.loop.ReadyCountdownActive);
  EXPECT_EQ(client.loop.Countdown, 15);
  EXPECT_TRUE(form.Number->Visible());
  EXPECT_EQ(form.Number->Caption(), "15");
  classIniFile archive;
  archive.INIFileName(folder.path() + "/info.vqx");
  EXPECT_EQ(archive.GetIniKey("juNum:3", "name( 1 )"), "乙");
  EXPECT_EQ(archive.GetIniKey("juNum:3", "count( 5 )"), "1");
  EXPECT_EQ(archive.GetIniKey("juNum:3", "count( 2 )( 0 )"), "黄  庄");
}

TEST_F(HandEnd, ADrawnHandInWatchModeOrWithThePluginStartsNoCountdown) {
  client.connection.WatchMode = -1;
  for (int side = 0; side < 4; ++side) Dispatch(Score(side, {}));
  EXPECT_FALSE(client.loop.ReadyCountdownActive);
  EXPECT_TRUE(ScoreWindow(client).isVisible());

  // A new table, since the first has already been through a hand in watch mode.
  HandEndTable plugin;
  QStringList calls;
  plugin.client.social.ItemPlugin.reset(new RecordingPlugin(calls));
  plugin.client.social.ItemPluginState = PluginRunning;
  // Set to a non-zero value so that the clearing at the end of the hand can be seen.
  plugin.client.results.ScoreInfoAmounts[1] = 5;
  for (int side = 0; side < 4; ++side) plugin.Dispatch(Score(side, {}));
  // The four scores are not relayed; the plug-in hears only that the showing ends. The board stays
  // hidden and is flagged as pending instead.
  EXPECT_EQ(calls, QStringList{"InitShowEnd"});
  EXPECT_EQ(plugin.client.results.ScoreInfoAmounts[1], 0);
  EXPECT_FALSE(ScoreWindow(plugin.client).isVisible());
  EXPECT_EQ(plugin.client.outcome.DrawnHandItemBoard, -1);
  EXPECT_EQ(plugin.client.outcome.ScoreInfoPending, -1);
  EXPECT_EQ(plugin.client.outcome.ResultShowState, 1);
  EXPECT_EQ(plugin.client.loop.DeferPlayerLeft, 0);
}

TEST_F(HandEnd, TheFourthScoreOfAWonHandReadsTheHandText) {
  // Side 1's five coins keep the hand from counting as drawn, so the fourth score leads to the
  // hand text and not to the board.
  for (int side = 0; side < 3; ++side) Dispatch(Score(side, {side == 1 ? quint8(5) : quint8(0)}));
  // The length is given because the text has a zero inside. That zero is expected to become a
  // space, and the zeros after "CD" are not to be part of the text.
  Dispatch(Score(3, {}).Payload(36, QByteArray("AB\0CD", 5)));
  EXPECT_EQ(client.results.HandText, "AB CD");
  EXPECT_FALSE(ScoreWindow(client).isVisible());
  // Departures stay held, since the result items are still to come.
  EXPECT_EQ(client.loop.DeferPlayerLeft, -1);
  EXPECT_EQ(client.outcome.ResultMessageCount, 0);
}

TEST_F(HandEnd, ResultItemsFillItemsCapsTitlesAndTheBoardAtTheSixteenth) {
  for (int side = 0; side < 4; ++side) Dispatch(Score(side, {side == 2 ? quint8(9) : quint8(0)}));
  // The cap is the highest bit set in the high byte of word 3: 3 gives 2, and 5 gives 4. A 1 in
  // byte 87 gives 16 with that word at 0.
  struct Cap {
    int params3;
    quint8 byte87;
    int16_t cap;
  } caps[] = {{0x0300, 0, 2}, {0x0500, 0, 4}, {0x0100, 0, 1}, {0x0000, 1, 16}};
  for (int side = 0; side < 4; ++side) {
    for (int m = 0; m < 4; ++m) {
      // Items are numbered on from message to message, so message `m` supplies places `m * 4` to
      // `m * 4 + 3`. The second item of message 1 is 1 * 4 + 2 = 6 and lands in place 5. In the
      // last message, word 3 carries the cap instead.
      PacketBuilder p = Items(side, {m * 4 + 1, m * 4 + 2, side == 2 ? 1 : 0, m == 3 ? caps[side].params3 : m * 4 + 4});
      // 0x10 and 0x27, low byte first, are 0x2710 = 10000.
      p.Byte(78, 0x10).Byte(79, 0x27);  // subtotal 10000
      if (m == 3) {
        p.Byte(16, 0xDC).Byte(17, 0x05).Byte(87, caps[side].byte87).Gbk(24, QStringLiteral("雀圣"));
      }
      // Runs before each of the sixteen messages, so the board may appear only after the last.
      EXPECT_FALSE(ScoreWindow(client).isVisible());
      Dispatch(p);
    }
  }
  EXPECT_TRUE(ScoreWindow(client).isVisible());
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(client.outcome.CapCodes[static_cast<size_t>(side)], caps[side].cap);
    // All sides are sent 1500; the lowest bit of word 2, set for side 2 alone, decides the sign.
    EXPECT_EQ(client.outcome.HandScores[static_cast<size_t>(side)], side == 2 ? 1500 : -1500);
    EXPECT_EQ(client.outcome.HandSubtotals[static_cast<size_t>(side)], 10000);
    EXPECT_EQ(client.seating.SeatInfo[static_cast<size_t>(side)].LevelTitle, QStringLiteral("雀圣"));
    EXPECT_EQ(form.Level(side).Caption(), QStringLiteral("雀圣"));
    EXPECT_EQ(client.outcome.ResultItems[static_cast<size_t>(side)][5], 6);
  }
  EXPECT_EQ(client.results.WinnerSide, 2);
  EXPECT_EQ(client.results.RunningTotals[2], 1500);
  EXPECT_EQ(client.loop.DeferPlayerLeft, 0);
  EXPECT_TRUE(client.loop.ReadyCountdownActive);
}

TEST_F(HandEnd, AHandScoreHidesTheNoticeOnlyWhenItIsArmed) {
  ShowZhahuNotice(client);  // as for a refused hu of the local seat: not armed
  Dispatch(Score(1, {}));
  EXPECT_TRUE(client.results.frmZhahu->isVisible());
  // The notice was up but not armed before, so the first score left it. Once armed, the next score
  // both hides it and disarms it.
  client.hand.ZhahuNoticeArmed = -1;
  Dispatch(Score(2, {}));
  EXPECT_FALSE(client.results.frmZhahu->isVisible());
  EXPECT_EQ(client.hand.ZhahuNoticeArmed, 0);
}

TEST_F(HandEnd, ASeatOfSeveralBitsStillCountsTowardTheBoard) {
  // The second `Seat` call overwrites the one made in `Score`. 0x03 has two bits and names no
  // single side, yet the message must still count, or the board would never come up.
  for (int side = 0; side < 4; ++side) Dispatch(Score(side, {}).Seat(side == 2 ? 0x03 : Bit(side)));
  EXPECT_TRUE(ScoreWindow(client).isVisible()) << "the drawn hand's board";
  EXPECT_EQ(client.loop.DeferPlayerLeft, 0);

  HandEndTable won;
  for (int side = 0; side < 4; ++side) won.Dispatch(Score(side, {side == 1 ? quint8(9) : quint8(0)}));
  // Side 3's second message has the seat 0x0F. The total still reaches sixteen, so one unusable
  // seat byte does not hold back the board or the departures.
  for (int side = 0; side < 4; ++side)
    for (int m = 0; m < 4; ++m) won.Dispatch(Items(side, {0, 0, 1, 0}).Seat(side == 3 && m == 1 ? 0x0F : Bit(side)));
  EXPECT_EQ(won.client.outcome.ResultMessageCount, 16);
  EXPECT_TRUE(ScoreWindow(won.client).isVisible()) << "the won hand's board";
  EXPECT_EQ(won.client.loop.DeferPlayerLeft, 0);
}

TEST_F(HandEnd, AZeroCapKeepsTheOldOneAndExtraMessagesStopCounting) {
  // The fourth message has 0 in word 3 and in byte 87, so it names no cap and the 8 must survive.
  client.outcome.CapCodes[1] = 8;
  for (int m = 0; m < 4; ++m) Dispatch(Items(1, {7, 7, 7, 0}));
  EXPECT_EQ(client.outcome.CapCodes[1], 8);
  // 40000 messages are more than a signed 16-bit counter can hold, so a count without a stop would
  // run over.
  for (int m = 0; m < 40000; ++m) {
    client.outcome.ResultMessageCount = 1;  // never the sixteenth
    Dispatch(Items(1, {9, 9, 9, 9}).Byte(78, static_cast<quint8>(m)));
  }
  // Place 16 holds the seat's message count, which stops at 5, one past the four expected. Place
  // 14 still has the 7 of the fourth message, so the later 9s were not stored.
  EXPECT_EQ(client.outcome.ResultItems[1][16], 5);
  EXPECT_EQ(client.outcome.ResultItems[1][14], 7);
  // The subtotal is still taken from each extra message: the last one sends the low byte of 39999,
  // which is 63.
  EXPECT_EQ(client.outcome.HandSubtotals[1], (40000 - 1) % 256);
}

TEST_F(HandEnd, PatternTextEndsAtItsZeroOrAtTheLastByte) {
  Dispatch(Items(0, {0x0108, 0, 0, 0}).Gbk(16, QStringLiteral("十三幺")));
  EXPECT_EQ(client.results.PatternText, QStringLiteral("十三幺"));
  PacketBuilder full = Items(0, {0x0108, 0, 0, 0});
  // Fills the packet to its last byte with no zero, so the text can end only at the packet's end.
  for (int i = 16; i < kPacketSize; ++i) full.Byte(i, 'a');
  Dispatch(full);
  EXPECT_EQ(client.results.PatternText, QString(kPacketSize - 16, 'a'));
}

TEST_F(HandEnd, TheFourthItemsOfASeatReadTheCapAndTheScoresSignByTheirBits) {
  // A high byte of 0x0F gives 8 and 0x07 gives 4, again the highest bit, while 0 leaves the old
  // cap of 3. For the sign only the lowest bit of word 2 counts: 0x0100 is negative, 0x0101
  // positive.
  struct Row {
    int params2, params3;
    int16_t cap;
    double score;
  } rows[] = {
      {1, 0x0800, 8, 1500},  {1, 0x0F00, 8, 1500},     {1, 0x0700, 4, 1500},   {1, 0x0200, 2, 1500},
      {0, 0x0000, 3, -1500}, {0x0100, 0, 3, -1500}, {0x0101, 0, 3, 1500},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.params2 << " " << r.params3);
    // Both are put back for each row: the old cap, to tell "kept" from "set", and the count, so
    // that the packet is again handled as a fourth one.
    client.outcome.CapCodes[2] = 3;
    client.outcome.ResultMessageCount = 3;
    Dispatch(Items(2, {0, 0, r.params2, r.params3}).Byte(16, 0xDC).Byte(17, 0x05));
    EXPECT_EQ(client.outcome.CapCodes[2], r.cap);
    EXPECT_EQ(client.outcome.HandScores[2], r.score);
  }
}

TEST_F(HandEnd, ALevelTitleOfTwoPairs) {
  client.outcome.ResultMessageCount = 3;
  // The two characters take bytes 24 to 27 in GBK. The zero at 28 ends the title, so the 'x'
  // behind it must not appear.
  Dispatch(Items(3, {0, 0, 0, 0}).Gbk(24, QStringLiteral("新手")).Byte(28, 0).Byte(29, 'x'));
  EXPECT_EQ(client.seating.SeatInfo[3].LevelTitle, QStringLiteral("新手"));
}

TEST_F(HandEnd, TheFirstRevealWithWallTilesNamesTheirPlaces) {
  // The first two tiles come from the back of the wall, where places 2n and 2n + 1 go together
  // with the even one first. From 44 the next is 45; from 45 that pair is used up and the next is
  // 42. Further tiles come from the front, wrapping after 135 to 0.
  struct Row {
    const char* name;
    int16_t back, front;
    QByteArray tiles;
    int16_t count;
    std::vector<int16_t> positions;
  } rows[] = {
      {"odd back", 45, 10, QByteArray("\x11\x12", 2), 2, {45, 42}},
      {"even back", 44, 10, QByteArray("\x11\x12", 2), 2, {44, 45}},
      {"five tiles from a front at 135", 44, 135, QByteArray("\x11\x12\x13\x14\x15", 5), 5, {44, 45, 135, 0, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Tiles are named only while this count is 0, so it is cleared for each row.
    client.hand.WallRevealCount = 0;
    client.table.WallBack = r.back;
    client.table.WallFront = r.front;
    Dispatch(PacketBuilder(CmdRevealHand).Seat(Bit(0)).Payload(16, r.tiles));
    EXPECT_EQ(client.hand.WallRevealCount, r.count);
    for (size_t i = 0; i < r.positions.size(); ++i) EXPECT_EQ(client.hand.WallRevealPositions[i], r.positions[i]);
  }
  // Once tiles are named a later message leaves them.
  Dispatch(PacketBuilder(CmdRevealHand).Seat(Bit(0)).Payload(16, QByteArray("\x21", 1)));
  EXPECT_EQ(client.hand.WallRevealTiles[0], 0x11);
}

TEST_F(HandEnd, ARevealWithoutWallTilesLeavesTheNextToNameThem) {
  Dispatch(PacketBuilder(CmdRevealHand).Seat(Bit(1)));
  // A reveal that names no wall tiles leaves the count at 0, and so the next message may still
  // supply them.
  EXPECT_EQ(client.hand.WallRevealCount, 0);
  Dispatch(PacketBuilder(CmdRevealHand).Seat(Bit(2)).Payload(16, QByteArray("\x21\x22\x23", 3)));
  EXPECT_EQ(client.hand.WallRevealCount, 3);
}

TEST_F(HandEnd, RevealedHandsFillTheOtherRowsFromTheFourthWord) {
  DealHand(0, {});
  const int16_t count1 = Seat(1).ConcealedCount;
  Dispatch(PacketBuilder(CmdRevealHand).Seat(Bit(1)).Params(0x11, 0x12, 0x13, 0x14));
  // The four revealed tiles no longer count as concealed.
  EXPECT_EQ(Seat(1).ConcealedCount, count1 - 4);
  // Word 3 fills the first slot of the row and word 0 the last of the four: 0x14 in slot 4, 0x11
  // in slot 7. `RevealedTiles` has no row for the local side, so side 1 is at index 0.
  EXPECT_EQ(Seat(1).Slots[4].Tile, 0x14);
  EXPECT_EQ(Seat(1).Slots[7].Tile, 0x11);
  EXPECT_EQ(client.results.RevealedTiles[0][0], 0x14);
  // The local seat copies nothing; a byte that is no seat is ignored.
  std::array<int16_t, 4> counts{};
  for (int side = 0; side < 4; ++side) counts[static_cast<size_t>(side)] = Seat(side).ConcealedCount;
  Dispatch(PacketBuilder(CmdRevealHand).Seat(Bit(0)).Params(0x11, 0x12, 0x13, 0x14));
  for (int side = 0; side < 4; ++side) EXPECT_EQ(Seat(side).ConcealedCount, counts[static_cast<size_t>(side)]) << "local, side " << side;
  // Seat 3 is bits 1 and 2 together, not a seat, so no side's count may change.
  Dispatch(PacketBuilder(CmdRevealHand).Seat(3).Params(0x11, 0x12, 0x13, 0x14));
  for (int side = 0; side < 4; ++side) EXPECT_EQ(Seat(side).ConcealedCount, counts[static_cast<size_t>(side)]) << "side " << side;
}

}  // namespace
