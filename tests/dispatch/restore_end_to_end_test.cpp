// A hand of the table simulator over loopback TCP, the connection dropped in the middle: the
// client reconnects on the manual clock, the simulator restores the running hand, and the hand is
// played on to the wall's end on the restored table.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "dispatch/hand_start.h"
#include "hand_script.h"
#include "net/packet_codec.h"
#include "restore_script.h"
#include "table/hand_loopback.h"

namespace {


// Gives the wall index of the hand's first tile, with the dealer's side taken relative to the
// local seat bit 1.
int BreakOf(const table_sim::HandScript& script) {
  return BreakWall(RelativeSide(uint8_t{1}, script.DealerBit()), script.Dice()).WallFront;
}

struct RestoreLoopback : HandLoopback, ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(LogIn()) << "the login";
    const std::array<const char*, 4> accounts = {"me", "left", "across", "right"};
    table.client.hand.TableInputEnabled = -1;
    SeatBySide(&accounts);
  }
  SeatRecord& Me() { return table.client.table.SeatTable[0]; }
  // Sorted, so that the comparison with the simulator's hand depends on the tiles and not on their
  // order.
  std::vector<int16_t> LocalRow() {
    std::vector<int16_t> row;
    for (int i = Me().FirstConcealed; i < Me().FirstConcealed + Me().ConcealedCount; ++i)
      row.push_back(Me().Slots[static_cast<size_t>(i)].Tile);
    std::sort(row.begin(), row.end());
    return row;
  }
  void PressHandTile(int k) {
    // k counts from the first concealed slot, and that slot names the wall image now standing in
    // the hand.
    forms::Image& img = table.form.MJ_Image(Me().Slots[static_cast<size_t>(Me().FirstConcealed + k)].Image);
    QTest::mouseClick(&img.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  }
  // Both ends must be ready, the simulator waiting for a discard and the client accepting one with
  // no traffic left, or a click could come too early.
  bool AtPrompt(const table_sim::HandScript& script) {
    const Client& c = table.client;
    return script.Finished() ||
           (script.AwaitingPlayer() && c.input.DiscardAllowed == -1 && c.input.State == InputWaiting && Drained());
  }

};

TEST_F(RestoreLoopback, ADroppedHandIsRestoredAndPlayedToTheWallsEnd) {
  Client& c = table.client;
  table_sim::HandScript script(server, 1, 1);  // a seed whose hand nobody wins
  qsizetype seen = 0;
  int reconnects = 0;
  server.onPacket = [&] {
    // The index outlives each call, so a packet is examined once and a reconnect gets one restore,
    // sent before the script reacts.
    for (; seen < server.Packets().size(); ++seen)
      if (table_sim::IsReconnect(server.Packets()[seen])) {
        ++reconnects;
        server.Send(table_sim::RestorePackets(script, 1));
      }
    script.OnClientPackets();
  };
  script.Start();
  int prompts = 0;
  bool dropped = false;
  while (!script.Finished()) {
    ASSERT_TRUE(RunUntil([&] { return AtPrompt(script); })) << "after " << prompts << " prompts";
    if (script.Finished()) break;
    if (prompts == 3 && !dropped) {
      dropped = true;
      // 511 is 0x1FF, which the request carries low byte first as FF 01 00 00.
      c.connection.TableId = 511;
      c.connection.SessionBytes = {0x12, 0x34};
      c.loop.LoggedIn = -1;
      c.loop.WatchConnection = true;
      server.Close();
      // The prompt condition can still hold right after the close, so the count makes the wait
      // last until the reconnect.
      ASSERT_TRUE(RunUntil([&] { return reconnects == 1 && AtPrompt(script); }, 6000)) << "the reconnect";
      const QByteArray& request = server.Packets()[seen - 1];
      EXPECT_EQ(request.mid(268, 4), QByteArray("\xFF\x01\x00\x00", 4));
      EXPECT_EQ(static_cast<uint8_t>(request[260]), 0x12);
      EXPECT_EQ(c.restore.WatchViewLive, -1);
      EXPECT_EQ(c.hand.HandInProgress, -1);
      // The front wraps at 136: a break of 126 with 20 tiles taken would put it at 10.
      EXPECT_EQ(c.table.WallFront, (BreakOf(script) + script.TilesTaken()) % 136);
    }
    ++prompts;
    std::vector<int16_t> held = script.PlayerHand();
    std::sort(held.begin(), held.end());
    ASSERT_EQ(LocalRow(), held) << "the client's hand is the server's at prompt " << prompts;
    // The modulo keeps the position inside the row: with 14 concealed tiles, prompt 15 presses
    // position 1.
    PressHandTile(prompts % Me().ConcealedCount);
    // Waiting for this discard to arrive keeps the next pass from answering the same prompt twice.
    ASSERT_TRUE(RunUntil([&] { return script.PlayerDiscards() == prompts || script.Finished(); }));
  }
  ASSERT_TRUE(RunUntil([&] { return Drained(); }));
  // Fails if the hand ended before the fourth prompt, where the connection is dropped.
  EXPECT_TRUE(dropped);
  EXPECT_EQ(script.TilesLeft(), 0);
  std::vector<int16_t> held = script.PlayerHand();
  std::sort(held.begin(), held.end());
  EXPECT_EQ(LocalRow(), held);
}

}  // namespace
