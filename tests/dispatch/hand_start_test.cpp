/*
 * Sends the hand-start command through the dispatcher and checks its effects on parked packets,
 * hand flags, stake labels, dealer marks and the wall. Tests lay out a fresh table, often preset
 * fields to values the command must overwrite, and pass a built packet to Dispatch, which decodes
 * it into CurrentCommand before the handler runs. The handler corrects dice in that same record,
 * so results are read from it as well as from the client state and the form.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "hand_table_fixture.h"
#include "net/packet_codec.h"
#include "windows/exit_dialogs.h"

namespace {

using testing_support::PacketBuilder;

// The dealer is a seat bit, not an index: 1, 2, 4 and 8 stand for server seats 0 to 3, so 4 is
// seat 2. The last two dice give the stake, and any value but 0 in byte 18 turns doubling on.
PacketBuilder HandStart(uint8_t dealer, std::array<int, 4> dice, uint8_t doubling) {
  return std::move(PacketBuilder(CmdHandStart).Seat(dealer).Params(dice[0], dice[1], dice[2], dice[3]).Byte(18, doubling));
}

// Reading empties the client's send queue, so a second call returns only packets queued since the
// first.
QList<Packet> Queued(Client& c) {
  QList<Packet> out;
  Packet p{};
  while (TakeSendPacket(c, p)) out.append(p);
  return out;
}

TEST(HandStart, ParkedPluginPacketsGoOutWithTheLocalSeat) {
  // An armed value of 0 lets a parked packet go and -1 holds it back. The start clears the 129
  // hold even when it kept that packet parked, while the 386 hold keeps its value.
  struct Row {
    const char* name;
    bool parked129, parked386;
    int16_t armed129, armed386;
    QList<int> sent;  // byte 9 of each packet queued
    bool left129, left386;
  };
  const Row rows[] = {
      {"both parked, 129 first", true, true, 0, 0, {129, 134}, false, false},
      {"nothing parked: the 129 hold drops, the 386 hold stays", false, false, -1, -1, {}, false, false},
      {"a held 386 stays parked", true, true, 0, -1, {129}, false, true},
      {"a held 129 stays parked, its hold drops", true, false, -1, 0, {}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandDispatchTable t;
    MainLoopState& l = t.client.loop;
    // Seat 9 differs from the local seat bit 1, so the later check proves that the seat is
    // rewritten on sending.
    if (r.parked129) l.HeldOutgoing129 = PacketBuilder(45).Param(0, 129).Seat(9).ToPacket();
    if (r.parked386) l.HeldOutgoing386 = PacketBuilder(45).Param(0, 134).Seat(9).ToPacket();
    l.Hold129Armed = r.armed129;
    l.Hold386Armed = r.armed386;
    t.client.connection.SessionBytes = {0x12, 0x34};
    t.Dispatch(HandStart(1, {1, 1, 1, 1}, 0));
    QList<int> sent;
    for (const Packet& p : Queued(t.client)) {
      sent.append(p[9]);
      EXPECT_EQ(p[kSeatAt], 1) << "the local seat bit";
      EXPECT_EQ(p[kSessionBytesAt], 0x12);
    }
    EXPECT_EQ(sent, r.sent);
    // A command byte of 0 marks the holding place as empty.
    EXPECT_EQ(l.HeldOutgoing129[kCommandAt] != 0, r.left129);
    EXPECT_EQ(l.HeldOutgoing386[kCommandAt] != 0, r.left386);
    EXPECT_EQ(l.Hold129Armed, 0);
    EXPECT_EQ(l.Hold386Armed, r.armed386);
  }
}

TEST(HandStart, HandFlagsReadyMarksAndTheExitDialog) {
  HandDispatchTable t;
  Client& c = t.client;
  c.hand.HandsPlayed = 2;
  c.hand.GameOver = -1;
  c.seating.SeatChangeOnReady = -1;
  c.loop.DeferPlayerLeft = -1;
  c.loop.BlinkTicks = 5;
  for (int i = 0; i < 4; ++i) t.form.OK(i).SetVisible(true);
  ToggleExitDialog(c);
  // The dialog must be open here, or the later check for its absence would pass without an unload.
  ASSERT_TRUE(c.windows.frmExit && c.windows.frmExit->isVisible());
  t.Dispatch(HandStart(1, {3, 4, 2, 5}, 0));
  EXPECT_EQ(c.hand.HandsPlayed, 3);
  EXPECT_EQ(c.hand.HandStarted, 1);
  EXPECT_EQ(c.hand.HandInProgress, -1);
  EXPECT_EQ(c.hand.GameOver, 0);
  EXPECT_EQ(c.seating.SeatChangeOnReady, 0);
  EXPECT_EQ(c.seating.PluginSeatResetPending, -1);
  EXPECT_EQ(c.loop.DeferPlayerLeft, 0);
  EXPECT_TRUE(c.loop.BlinkActive);
  EXPECT_EQ(c.loop.BlinkTicks, 0);
  EXPECT_EQ(c.input.HuButtonState, (std::array<uint8_t, 3>{0, 0, 1}));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(t.form.OK(i).Visible());
  EXPECT_FALSE(c.windows.frmExit) << "unloaded";
  EXPECT_EQ(t.fake.lobby.Messages().count(0x467), 1);
}

TEST(HandStart, StakeLabelsByDoublingAndWealth) {
  struct Row {
    const char* name;
    std::array<int, 4> dice;
    uint8_t doubling;
    int32_t wealth;
    const char* difen;  // nullptr: hidden
    int face0, face1;
  };
  // The caption is the plain sum of the last two dice, while each picture is 599 plus the die held
  // within 1 to 6: 9 and 7 give caption 16 but two pictures 605. A 0 counts as 1 before adding, so
  // 0 and 2 give 3.
  const Row rows[] = {
      {"doubling on", {1, 1, 3, 4}, 1, 0, "7", 602, 603},
      {"any value but 0 is on", {1, 1, 6, 6}, 200, 8, "12", 605, 605},
      {"a 0 die shows 1", {1, 1, 0, 2}, 1, 0, "3", 600, 601},
      {"dice above 6 show the nearest face", {1, 1, 9, 7}, 1, 0, "16", 605, 605},
      {"doubling off", {1, 1, 3, 4}, 0, 16, nullptr, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HandDispatchTable t;
    MainForm& f = t.form;
    t.client.outcome.WealthValue = r.wealth;
    f.lbwealth->SetCaption(QStringLiteral("×4"));
    for (int i = 0; i < 3; ++i) f.lbfont(i).SetVisible(true);
    t.Dispatch(HandStart(1, r.dice, r.doubling));
    EXPECT_EQ(t.client.hand.DiceDoubling, r.doubling);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.lbfont(i).Visible());
    EXPECT_EQ(f.lblDifen->Visible(), r.difen != nullptr);
    EXPECT_EQ(f.imgBeishu->Visible(), r.difen != nullptr);
    EXPECT_EQ(f.imgsezi(0).Visible(), r.difen != nullptr);
    if (r.difen) {
      EXPECT_EQ(f.lblDifen->Caption(), r.difen);
      EXPECT_EQ(f.imgsezi(0).PictureId(), r.face0);
      EXPECT_EQ(f.imgsezi(1).PictureId(), r.face1);
    }
    EXPECT_EQ(f.Imgwealth->Visible(), r.wealth != 0);
    EXPECT_EQ(f.lbwealth->Visible(), r.wealth != 0);
    EXPECT_EQ(t.client.outcome.WealthCaption, r.wealth ? QStringLiteral("×4") : QString());
  }
}

TEST(HandStart, ADealerOfNoSideLeavesTheWallAndTheDice) {
  // The dealer value 3 used below has two bits set and matches no side, so the preset front of 40
  // must survive.
  HandDispatchTable t(1.0f, 40);
  t.Dispatch(HandStart(3, {0, 2, 3, 4}, 0));
  for (int side = 0; side < 4; ++side) EXPECT_EQ(t.Seat(side).IsDealer, 0);
  EXPECT_EQ(t.client.table.WallFront, 40);
  EXPECT_EQ(t.client.table.WallBack, FirstWallBack(40));
  EXPECT_EQ(t.client.connection.CurrentCommand.Params[0], 0) << "no dice rolled, none corrected";
  EXPECT_TRUE(t.form.ZhiNan->Visible());
}

TEST(HandStart, TheDealerSideAndItsBreak) {
  HandDispatchTable t;
  t.Dispatch(HandStart(4, {0, 2, 3, 4}, 0));  // server seat 2 sits at side 2
  EXPECT_EQ(t.Seat(2).IsDealer, -1);
  EXPECT_EQ(t.client.table.WallFront, 20);
  EXPECT_EQ(t.client.table.WallBack, 18);
  EXPECT_EQ(t.client.connection.CurrentCommand.Params[0], 1) << "the die of 0 counts as 1";
}

TEST(HandStart, TheDealerMarksShowWithTheWindInFront) {
  HandDispatchTable t;
  // The marks start in the wrong order, so the final comparison passes only if the command
  // restacks them.
  t.form.Zhuang->ZOrder(forms::SendToBack);
  t.form.Host->ZOrder(forms::BringToFront);
  t.Dispatch(HandStart(4, {1, 2, 3, 4}, 0));
  EXPECT_TRUE(t.form.ZhiNan->Visible());
  EXPECT_TRUE(t.form.Host->Visible());
  EXPECT_TRUE(t.form.Zhuang->Visible());
  const std::vector<forms::Control*> order = t.form.Pic1->StackingOrder();
  const auto at = [&](forms::Control* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
  EXPECT_GT(at(t.form.Zhuang), at(t.form.Host)) << "the wind character over the dealer picture";
}

TEST(HandStart, WatchModeClearsTheTableFirst) {
  for (int16_t watch : {int16_t(-1), int16_t(0)}) {
    SCOPED_TRACE(watch ? "watch mode" : "play mode");
    HandDispatchTable t;
    // The five tiles run from 0x81 to 0x85 with the first in slot 4, which gives the clearing
    // something to remove.
    t.HoldTiles(5);
    t.client.connection.WatchMode = watch;
    t.client.loop.TablePrepared = 0;
    t.Dispatch(HandStart(1, {1, 1, 1, 1}, 0));
    EXPECT_EQ(t.Seat(0).ConcealedCount, watch ? 0 : 5);
    EXPECT_EQ(t.Seat(0).Slots[4].Tile, watch ? 0 : 0x81);
    EXPECT_EQ(t.client.loop.TablePrepared, watch ? -1 : 0);
  }
}

}  // namespace
