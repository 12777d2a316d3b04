// A claim cycle over loopback TCP: the scripted server deals, discards and prompts, the real client
// with its table window (offscreen) answers through its claim buttons on the manual clock, and the
// server's broadcast of the claim lays the meld out.
#include <gtest/gtest.h>

#include <QTest>

#include "hand_script.h"
#include "packet_builder.h"
#include "table/hand_loopback.h"

namespace {

using testing_support::PacketBuilder;

struct LoopbackClaims : HandLoopback, ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(LogIn()) << "the login";
    Client& c = table.client;
    c.hand.TableInputEnabled = -1;
    c.loop.TurnTimeout = 15;
    SeatBySide();
  }
  SeatRecord& Me() { return table.client.table.SeatTable[0]; }
  // Three rounds of four and one more each, side 1 (seat bit 8) the dealer with its fourteenth.
  void Deal(const std::vector<int16_t>& local) {
    QByteArray bytes;
    size_t next = 0;
    auto tile = [&] { return local[next++]; };
    for (int round = 0; round < 3; ++round)
      for (int side : {1, 0, 3, 2}) {
        if (side == 0)
          bytes += PacketBuilder(CmdDealFour).Seat(1).Params(tile(), tile(), tile(), tile());
        else
          bytes += PacketBuilder(CmdDealFour).Seat(HandTable::Bit(side));
      }
    for (int side : {1, 0, 3, 2}) bytes += PacketBuilder(CmdDrawOne).Seat(HandTable::Bit(side)).Param(3, side ? 0 : tile());
    bytes += PacketBuilder(CmdDrawOne).Seat(HandTable::Bit(1));
    server.Send(bytes);
  }
  QList<QByteArray> ActionsSent() {
    QList<QByteArray> out;
    for (const QByteArray& p : server.Packets())
      if (p[3] == CmdAction) out.append(p);
    return out;
  }

};

TEST_F(LoopbackClaims, PengOfAnotherSeatsDiscardThenTheDiscard) {
  Client& c = table.client;
  Deal({0x45, 0x45, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x81, 0x82, 0x83, 0x14, 0x14});
  ASSERT_TRUE(RunUntil([&] { return Me().ConcealedCount == 13 && Drained(); }));
  // Side 3 (seat bit 2) discards 0x45; the local seat is offered pass and peng.
  server.Send(PacketBuilder(CmdDiscard).Seat(2).Param(3, 0x45) +
              PacketBuilder(CmdTurnPrompt).Seat(1).Param(0, ActionPass | ActionPeng).Byte(100, 15));
  ASSERT_TRUE(RunUntil([&] { return c.input.ClaimButtonState[1] == 2 && Drained(); }));
  const int16_t discard = c.table.LastTileImage;
  QTest::mouseClick(&table.form.Operation(1).widget(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(RunUntil([&] { return ActionsSent().size() == 1; }));
  const QByteArray peng = ActionsSent()[0];
  EXPECT_EQ(peng.mid(8, 8), QByteArray("\x00\x08\x20\x45\x20\x45\x20\x45", 8));

  const int fc = Me().FirstConcealed, cc = Me().ConcealedCount, l = Me().LastMeldSlot;
  server.Send(PacketBuilder(CmdAction).Seat(1).Params(ActionPeng, 0x45, 0x45, 0x45));
  ASSERT_TRUE(RunUntil([&] { return Me().LastMeldSlot == l + 3 && Drained(); }));
  EXPECT_EQ(Me().ConcealedCount, cc - 2);
  EXPECT_EQ(Me().FirstConcealed, fc + 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(table.form.Speak(i).Visible()) << "no bubble for the local seat";
  const forms::Image& meld = table.form.MJ_Image(discard);
  EXPECT_DOUBLE_EQ(meld.Top(), Me().HandY);
  EXPECT_DOUBLE_EQ(meld.Width(), 45);

  server.Send(PacketBuilder(CmdTurnPrompt).Seat(1).Param(0, ActionPass).Byte(100, 15));
  ASSERT_TRUE(RunUntil([&] { return c.input.DiscardAllowed == -1 && c.input.State == InputWaiting && Drained(); }));
  // Nothing is pressed: at the end of the countdown the client passes and discards its last tile.
  const HandSlot last = Me().Slots[static_cast<size_t>(Me().FirstConcealed + Me().ConcealedCount - 1)];
  ASSERT_TRUE(RunUntil([&] {
    for (const QByteArray& p : server.Packets())
      if (p[3] == CmdDiscard) return true;
    return false;
  }));
  QByteArray sentDiscard;
  for (const QByteArray& p : server.Packets())
    if (p[3] == CmdDiscard) sentDiscard = p;
  EXPECT_EQ(static_cast<uint8_t>(sentDiscard[14]), 0x40);
  EXPECT_EQ(static_cast<uint8_t>(sentDiscard[15]), last.Tile);
  EXPECT_EQ(ActionsSent().size(), 2) << "the peng, then the time-out's pass";
}

// The table simulator offers the player the peng its hand allows and broadcasts the claim.
TEST_F(LoopbackClaims, TableSimOffersAndBroadcastsClaims) {
  Client& c = table.client;
  table_sim::HandScript script(server, 1, 1);  // a wall that offers the player a peng
  server.onPacket = [&] { script.OnClientPackets(); };
  script.Start();
  int claims = 0;
  for (int prompt = 0; prompt < 200 && !script.Finished(); ++prompt) {
    ASSERT_TRUE(RunUntil([&] {
      return script.Finished() || (script.AwaitingPlayer() && c.input.State == InputWaiting && Drained());
    }));
    if (script.Finished()) break;
    const int before = Me().LastMeldSlot;
    if (c.input.ClaimButtonState[1] == 2 && claims < 2) {
      QTest::mouseClick(&table.form.Operation(1).widget(), Qt::LeftButton, {}, QPoint(5, 5));
      ASSERT_TRUE(RunUntil([&] { return Me().LastMeldSlot == before + 3 && Drained(); })) << "the broadcast";
      ++claims;
      continue;
    }
    if (c.input.DiscardAllowed == -1) {
      const int16_t image = Me().Slots[static_cast<size_t>(Me().FirstConcealed)].Image;
      QTest::mouseClick(&table.form.MJ_Image(image).widget(), Qt::LeftButton, {}, QPoint(5, 5));
    } else {
      QTest::mouseClick(&table.form.Pic1->widget(), Qt::RightButton, {}, QPoint(600, 200));
    }
    ASSERT_TRUE(RunUntil([&] { return c.input.State != InputWaiting || script.Finished(); }));
  }
  EXPECT_GE(claims, 1);
  std::vector<int16_t> held = script.PlayerHand(), shown;
  ASSERT_TRUE(RunUntil([&] { return Drained(); }));
  for (int i = Me().FirstConcealed; i < Me().FirstConcealed + Me().ConcealedCount; ++i)
    shown.push_back(Me().Slots[static_cast<size_t>(i)].Tile);
  std::sort(held.begin(), held.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, held);
}

}  // namespace
