// A hand sent by a server over loopback TCP to the real client with its table window (offscreen),
// on the manual clock: the main loop takes each packet and the dispatcher plays it on the table.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "hand_script.h"
#include "packet_builder.h"
#include "table/hand_loopback.h"

namespace {

using testing_support::PacketBuilder;

// Logs in and seats four named players before each test, with the local player at bit 1 on side 0.
struct LoopbackHand : HandLoopback, ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(LogIn()) << "the login";
    const std::array<const char*, 4> accounts = {"me", "left", "across", "right"};
    SeatBySide(&accounts);
    table.client.hand.TableInputEnabled = -1;
  }
  // Three rounds of four, one more each, the dealer's fourteenth: the local seat (the dealer) gets
  // `local`, the others face-down tiles.
  void DealAsDealer(const std::vector<int16_t>& local) {
    // `local` needs at least fourteen tiles: three rounds of four, one more, and the dealer's
    // extra one. `tile` hands them out without a bounds check. C++ does not fix the order in which
    // the four arguments of a round are evaluated, so depend on which tiles a round holds, not on
    // their places in the packet.
    QByteArray bytes;
    size_t next = 0;
    auto tile = [&] { return local[next++]; };
    for (int round = 0; round < 3; ++round)
      for (int side : {0, 3, 2, 1}) {
        if (side == 0)
          bytes += PacketBuilder(CmdDealFour).Seat(1).Params(tile(), tile(), tile(), tile());
        else
          bytes += PacketBuilder(CmdDealFour).Seat(HandTable::Bit(side));
      }
    // Other sides are sent tile 0, face down. `tile()` runs only for side 0, so they use up
    // nothing of `local`.
    for (int side : {0, 3, 2, 1}) bytes += PacketBuilder(CmdDrawOne).Seat(HandTable::Bit(side)).Param(3, side ? 0 : tile());
    bytes += PacketBuilder(CmdDrawOne).Seat(1).Param(3, tile());
    server.Send(bytes);
  }
  SeatRecord& Me() { return table.client.table.SeatTable[0]; }
  // Reads the concealed tiles in the order they stand on the table, which is not the order they
  // were dealt in.
  std::vector<int16_t> LocalRow() {
    std::vector<int16_t> row;
    for (int i = Me().FirstConcealed; i < Me().FirstConcealed + Me().ConcealedCount; ++i)
      row.push_back(Me().Slots[static_cast<size_t>(i)].Tile);
    return row;
  }
  // `k` counts from the first concealed slot and must be below `ConcealedCount`. The click goes to
  // the tile's image widget, as a player's would.
  void PressHandTile(int k) {
    forms::Image& img = table.form.MJ_Image(Me().Slots[static_cast<size_t>(Me().FirstConcealed + k)].Image);
    QTest::mouseClick(&img.widget(), Qt::LeftButton, {}, QPoint(5, 5));
  }

};

// Holds 0x29 twice, scattered through the deal, so that their move to the front shows once 0x29
// becomes wild.
const std::vector<int16_t> kDealt = {0x81, 0x11, 0x29, 0x45, 0x45, 0x87, 0x29, 0x87, 0x13, 0x16, 0x82, 0x84, 0x23, 0x22};

TEST_F(LoopbackHand, HandStartDealWildTileAndALocalDiscard) {
  Client& c = table.client;
  MainForm& f = table.form;
  server.Send(PacketBuilder(CmdHandStart).Seat(1).Params(3, 4, 2, 5).Byte(18, 1));
  // `HandsPlayed` can change before the packets are used up, so the ring must be empty too before
  // the table is inspected.
  ASSERT_TRUE(RunUntil([&] { return c.hand.HandsPlayed == 1 && Drained(); }));
  const auto& frames = table.fake.lobby.frames;
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                          [](const auto& fr) { return fr.msg == 0x467 && fr.wparam == 0 && fr.lparam == 0; }));
  EXPECT_EQ(Me().IsDealer, -1);
  EXPECT_EQ(c.table.SeatTable[1].IsDealer, 0);
  EXPECT_EQ(c.table.WallFront, 96);
  EXPECT_EQ(c.table.WallBack, 94);
  EXPECT_EQ(c.hand.HandInProgress, -1);
  EXPECT_EQ(c.hand.DiceDoubling, 1);
  EXPECT_EQ(f.lblDifen->Caption(), "7");
  EXPECT_TRUE(f.lblDifen->Visible());
  EXPECT_EQ(f.imgsezi(0).PictureId(), 601);
  EXPECT_EQ(f.imgsezi(1).PictureId(), 604);
  EXPECT_TRUE(f.imgsezi(0).Visible() && f.imgsezi(1).Visible());
  EXPECT_TRUE(f.ZhiNan->Visible() && f.Host->Visible() && f.Zhuang->Visible());
  // The five operation buttons start hidden and disabled, with pictures three apart: 141, 144,
  // 147, 150 and 153.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(f.Operation(i).Visible());
    EXPECT_FALSE(f.Operation(i).Enabled());
    EXPECT_EQ(f.Operation(i).PictureId(), 141 + 3 * i);
  }

  DealAsDealer(kDealt);
  ASSERT_TRUE(RunUntil([&] { return Me().ConcealedCount == 14 && c.table.SeatTable[1].ConcealedCount == 13; }));
  const int16_t front = c.table.WallFront;
  // The deal takes 48 + 4 + 1 = 53 tiles from the front of a ring of 136: 96 + 53 = 149, which
  // wraps to 13.
  EXPECT_EQ(front, (96 + 53) % 136);

  server.Send(PacketBuilder(CmdWildTile).Params(0, 0, 0x29, 0x28).Byte(16, 1));
  ASSERT_TRUE(RunUntil([&] { return c.table.WildTile == 0x29; }));
  EXPECT_EQ(c.table.PiziTile, 0x28);
  EXPECT_EQ(f.VQX_Image->PictureId(), table.TilePicture(PictureIndex(4, 0x29)));
  EXPECT_EQ(f.PZ_Image->PictureId(), table.TilePicture(PictureIndex(4, 0x28)));
  EXPECT_TRUE(f.WeXalPiZi->Visible() && f.VQX_Image->Visible() && f.PZ_Image->Visible());
  // The indicator tile occupies the front place, 13, and the front then moves on to 14.
  EXPECT_EQ(c.hand.IndicatorWallPos, front);
  EXPECT_EQ(c.table.WallFront, front + 1);
  // Both 0x29 tiles now lead the row, since wild tiles are sorted to the front.
  const std::vector<int16_t> row = LocalRow();
  EXPECT_EQ(row[0], 0x29);
  EXPECT_EQ(row[1], 0x29);
  EXPECT_EQ(table.PictureOf(Me().Slots[4].Image), table.TilePicture(PictureIndex(4, 0x29)));

  server.Send(PacketBuilder(CmdTurnPrompt).Seat(1).Byte(100, 12));
  ASSERT_TRUE(RunUntil([&] { return c.input.DiscardAllowed == -1; }));
  // Read before the click, because the discard changes the row.
  const TileCode first = LocalRow()[0];
  PressHandTile(0);
  // One click yields two packets in a fixed order: the pass on other actions, then the discard.
  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 2; }));
  const QByteArray pass = server.Packets()[0], discard = server.Packets()[1];
  EXPECT_EQ(pass[3], CmdAction);
  EXPECT_EQ(pass[6], 1);
  EXPECT_EQ(pass[8], 0x00);
  EXPECT_EQ(pass[9], 0x01);
  EXPECT_EQ(discard[3], CmdDiscard);
  // `QByteArray` holds plain chars, which may be signed, so bytes are cast before they are
  // compared with tile codes.
  EXPECT_EQ(static_cast<uint8_t>(discard[14]), 0x40);
  EXPECT_EQ(static_cast<uint8_t>(discard[15]), first);
  EXPECT_EQ(Me().ConcealedCount, 13);
}

TEST_F(LoopbackHand, ARunHandWaitsOnePassOfTheAnimation) {
  Client& c = table.client;
  MainForm& f = table.form;
  // Plays one hand up to its wild tile. An `ASSERT` in here leaves only the lambda, so the test's
  // later checks still run after a failure.
  auto hand = [&](int run, int indicator) {
    PrepareTable();
    server.Send(PacketBuilder(CmdHandStart).Seat(1).Params(3, 4, 2, 5).Byte(18, 1));
    DealAsDealer(kDealt);
    ASSERT_TRUE(RunUntil([&] { return Me().ConcealedCount == 14 && Drained(); }));
    // Reset just before the wild tile is sent, so the waits of the deal do not count.
    longest = 0;
    server.Send(PacketBuilder(CmdWildTile).Params(0, run, 0x29, indicator).Byte(16, 1));
    ASSERT_TRUE(RunUntil([&] { return c.table.WildTile == 0x29 && Drained(); }));
  };
  hand(0, 0x28);
  EXPECT_LT(longest, 1000) << "no animation, no wait";
  // The positions after a hand without animation are the reference: the panel must be back there
  // once the animation has ended.
  const double left = f.VQX_Image->Left(), top = f.VQX_Image->Top();
  // With a run of 2 the sent 0x15 gives a `PiziTile` one lower, 0x14; with a run of 0, as in the
  // test above, the sent tile is kept.
  hand(2, 0x15);
  EXPECT_EQ(c.table.PiziTile, 0x14);
  EXPECT_EQ(c.hand.WildRunCount, 2);
  EXPECT_GE(longest, 7300) << "one pass of the 13 frames";
  EXPECT_LT(longest, 7600);
  EXPECT_EQ(f.uc_lianWexGif->Action(), anigif::ActionStop);
  EXPECT_FALSE(f.img_lianWexBack->Visible());
  // Compares the pictures themselves, not the pointers to them.
  EXPECT_TRUE(*f.WeXalPiZi->Picture() == *f.pzlianwexImg->Picture()) << "the run panel";
  EXPECT_EQ(f.VQX_Image->Left(), left);
  EXPECT_EQ(f.VQX_Image->Top(), top);
}

// The table simulator's hand script against the real client: the test plays the player's part by
// clicking a hand tile at every local prompt, until the wall is used up.
TEST_F(LoopbackHand, TableSimPlaysAHandToTheWallsEnd) {
  Client& c = table.client;
  table_sim::HandScript script(server, 1, 1);  // a seed whose hand nobody wins
  // Set before `Start`, so that the script sees the client's packets from its first prompt on.
  server.onPacket = [&] { script.OnClientPackets(); };
  script.Start();
  int prompts = 0;
  while (!script.Finished()) {
    // The script waiting is not enough: the client must also have taken in the prompt and allow a
    // discard, or the click would come too early. The hand may also end with no further prompt.
    ASSERT_TRUE(RunUntil([&] {
      return script.Finished() || (script.AwaitingPlayer() && c.input.DiscardAllowed == -1 &&
                                   c.input.State == InputWaiting && Drained());
    })) << "after " << prompts << " prompts";
    if (script.Finished()) break;
    ++prompts;
    std::vector<int16_t> held = script.PlayerHand();
    std::vector<int16_t> shown = LocalRow();
    // Both hands are sorted because the client's row has its own order; only the tiles have to
    // agree.
    std::sort(held.begin(), held.end());
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown, held) << "the client's hand is the server's at prompt " << prompts;
    // Moves the click along the hand from prompt to prompt, and the remainder keeps it in range:
    // with 14 tiles, prompt 14 clicks tile 0.
    PressHandTile(prompts % Me().ConcealedCount);
    // Waits until the number of discards equals that of prompts, so a lost or doubled discard
    // shows here.
    ASSERT_TRUE(RunUntil([&] { return script.PlayerDiscards() == prompts || script.Finished(); }));
  }
  // The script can finish while its last packets are still on their way, so they are drained
  // before the final comparison.
  ASSERT_TRUE(RunUntil([&] { return Drained(); }));
  EXPECT_EQ(script.TilesLeft(), 0);
  EXPECT_GE(prompts, 19);
  EXPECT_EQ(Me().IsDealer, script.DealerBit() == 1 ? -1 : 0);
  std::vector<int16_t> held = script.PlayerHand(), shown = LocalRow();
  std::sort(held.begin(), held.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, held);
}

}  // namespace
