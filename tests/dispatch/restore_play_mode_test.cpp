// A hand in play over loopback TCP, the connection dropped by the server: the client reconnects on
// the manual clock with its table id and session bytes, the server restores the hand from a
// snapshot, and play goes on on the restored table (a time-out discard, a draw, a single-tile kong
// on the restored peng and its replacement draw).
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <vector>

#include "packet_builder.h"
#include "table/hand_loopback.h"

namespace {

using testing_support::PacketBuilder;

constexpr quint8 kLocal = 1, kDealer = 8;  // sides 0 and 1
constexpr quint8 kSession0 = 0x5A, kSession1 = 0xA5;
constexpr int kFront = 60;   // tiles taken from the front before the drop
constexpr int kBack = 134;   // 135 minus the one replacement tile taken
constexpr int kBreak = 126;  // dealer side 1, dice 7 and 5: the hand's first tile
// The local seat's concealed tiles in payload order; none is the wild, pizi, red dragon or peng tile.
const std::vector<quint8> kConcealed = {0x83, 0x11, 0x27, 0x12, 0x88, 0x13, 0x21, 0x26, 0x84, 0x22, 0x17};

int Wall(int k) { return (kBreak + k) % kTileImages; }

struct RestorePlayMode : HandLoopback, ::testing::Test {
  void SetUp() override {
    Client& c = table.client;
    ASSERT_TRUE(LogIn()) << "the login";
    SeatBySide();
    // The wall places and river anchors as the table layout gives them.
    for (int k = 0; k < kTileImages; ++k) wallLeft[k] = Img(k).Left(), wallTop[k] = Img(k).Top();
    for (int side = 0; side < 4; ++side) anchors[side] = Seat(side);
    // Admitted (the turn time 10 s) and at table 0x12345678.
    server.Send(PacketBuilder(CmdLogin).Param(0, 3).Param(1, 0x1A).Param(3, 1) +
                PacketBuilder(CmdTableState).Seat(kDealer).Param(3, 2).TableId(0x12345678));
    ASSERT_TRUE(RunUntil([&] { return c.connection.TableId == 0x12345678 && Drained(); }));
  }
  bool RunUntil(const std::function<bool()>& done, int maxSteps = 4000) { return HandLoopback::RunUntil(done, maxSteps); }
  SeatRecord& Seat(int side) { return table.client.table.SeatTable[static_cast<size_t>(side)]; }
  forms::Image& Img(int image) { return table.form.MJ_Image(image); }
  static PacketBuilder Stamped(int command) {
    PacketBuilder b(command);
    b.Session(kSession0, kSession1);
    return b;
  }
  QByteArray LastSent(int command) {
    QByteArray last;
    for (const QByteArray& p : server.Packets())
      if (p[3] == command) last = p;
    return last;
  }

  // The hand up to the drop: the deal with side 1 as the dealer, the wild tile, the dealer's
  // discard and a local draw, so that the live wall pointers have moved on.
  void PlayUntilTheDrop() {
    QByteArray bytes = Stamped(CmdHandStart).Seat(kDealer).Params(3, 4, 2, 3);
    const std::vector<int16_t> local = {0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x81, 0x82, 0x83, 0x84, 0x85};
    size_t next = 0;
    for (int round = 0; round < 3; ++round)
      for (int side : {1, 0, 3, 2}) {
        PacketBuilder deal = Stamped(CmdDealFour).Seat(HandTable::Bit(side));
        if (side == 0) {
          deal.Params(local[next], local[next + 1], local[next + 2], local[next + 3]);
          next += 4;
        }
        bytes += deal;
      }
    for (int side : {1, 0, 3, 2}) bytes += Stamped(CmdDrawOne).Seat(HandTable::Bit(side)).Param(3, side ? 0 : local[12]);
    bytes += Stamped(CmdDrawOne).Seat(kDealer);
    server.Send(bytes);
    ASSERT_TRUE(RunUntil([&] { return Seat(0).ConcealedCount == 13 && Seat(1).ConcealedCount == 14 && Drained(); }));
    server.Send(Stamped(CmdWildTile).Params(0, 0, 0x29, 0x28).Byte(16, 1) + Stamped(CmdDiscard).Seat(kDealer).Param(3, 0x86) +
                Stamped(CmdDrawOne).Seat(kLocal).Param(3, 0x49));
    ASSERT_TRUE(RunUntil([&] { return Seat(0).ConcealedCount == 14 && Drained(); }));
  }

  // The server's answer to the reconnect: the result, the header and one snapshot per seat.
  static QByteArray RestorePackets() {
    QByteArray out = Stamped(CmdReconnectResult).Byte(15, 1);
    out += Stamped(CmdRestoreHeader).Seat(kDealer).Params(7, 5, 0x29, 0x28);
    auto seat = [](quint8 bit, quint8 discards, const std::vector<quint8>& exposed, const std::vector<quint8>& concealed) {
      PacketBuilder b = Stamped(CmdRestoreState);
      b.Seat(bit).Extra(discards).Params(0, kFront, 0, kBack);
      int at = 16;  // pairs of kind (0x20 exposed, 0x10 concealed) and tile
      auto pair = [&](quint8 kind, quint8 tile) {
        b.Byte(at, kind).Byte(at + 1, tile);
        at += 2;
      };
      for (quint8 t : exposed) pair(0x20, t);
      for (quint8 t : concealed) pair(0x10, t);
      return b.Bytes();
    };
    const std::vector<quint8> thirteen = {0x11, 0x11, 0x12, 0x12, 0x13, 0x13, 0x14, 0x14, 0x16, 0x16, 0x17, 0x17, 0x41};
    out += seat(kLocal, 1, {0x45, 0x15, 0x45, 0x45}, kConcealed);
    out += seat(kDealer, 2, {}, thirteen);
    out += seat(4, 1, {0x23, 0x21, 0x22}, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x89});
    out += seat(2, 1, {}, thirteen);
    return out;
  }

  std::array<double, kTileImages> wallLeft{}, wallTop{};
  std::array<SeatRecord, 4> anchors{};
};

TEST_F(RestorePlayMode, ADroppedHandIsRestoredFromTheSnapshotAndPlayedOn) {
  Client& c = table.client;
  MainForm& f = table.form;
  ASSERT_NO_FATAL_FAILURE(PlayUntilTheDrop());
  ASSERT_NE(c.table.WallFront, Wall(0)) << "the draws have moved the live pointer on";

  int requests = 0;
  server.onPacket = [&] {
    if (server.Packets().back()[3] == CmdReconnect && requests++ == 0) server.Send(RestorePackets());
  };
  server.Close();
  ASSERT_TRUE(RunUntil([&] { return requests == 1 && c.restore.WatchViewLive == -1 && Drained(); }, 8000));
  const QByteArray request = LastSent(CmdReconnect);
  EXPECT_EQ(request.mid(268, 4), QByteArray("\x78\x56\x34\x12", 4)) << "the table id";
  EXPECT_EQ(static_cast<quint8>(request[260]), kSession0);
  EXPECT_EQ(static_cast<quint8>(request[261]), kSession1);
  EXPECT_EQ(c.hand.HandInProgress, -1);
  EXPECT_EQ(c.hand.TableInputEnabled, -1);

  // Every image in its table place, taken from the hand's first tile on.
  auto at = [&](int image, double left, double top, int picture, const char* what) {
    SCOPED_TRACE(testing::Message() << what << ", image " << image);
    EXPECT_TRUE(Img(image).Visible());
    EXPECT_DOUBLE_EQ(Img(image).Left(), left);
    EXPECT_DOUBLE_EQ(Img(image).Top(), top);
    EXPECT_EQ(Img(image).PictureId(), table.TilePicture(picture));
  };
  const SeatRecord &me = Seat(0), &right = Seat(1), &top = Seat(2), &left = Seat(3);
  at(Wall(0), me.HandX, me.HandY, PictureIndex(0, 0x15), "the red-dragon stack");
  for (int k = 0; k < 3; ++k) at(Wall(1 + k), me.HandX + (2 + k) * 43, me.HandY, PictureIndex(0, 0x45), "the peng");
  EXPECT_EQ(me.RedKongs, 1);
  EXPECT_EQ(c.table.SpecialKongStacks[0][0], Wall(0));
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(me.Slots[s].Kind, SlotPeng);
    EXPECT_EQ(me.Slots[s].Image, Wall(s));
  }
  ASSERT_EQ(me.FirstConcealed, 7);
  ASSERT_EQ(me.ConcealedCount, 11);
  for (int j = 0; j < 11; ++j) {
    const int s = 7 + j;
    EXPECT_EQ(me.Slots[s].Tile, kConcealed[j]) << "payload order, slot " << s;
    EXPECT_EQ(me.Slots[s].Image, Wall(4 + j));
    at(Wall(4 + j), me.HandX + 48.0 * s, me.HandY, StandingBackPicture(0), "a local concealed tile");
  }
  for (int s = 4; s <= 16; ++s)
    at(Wall(15 + s - 4), right.HandX - 5.0 * s, right.HandY + s * 35 / 2.0, StandingBackPicture(1), "side 1");
  for (int s = 4; s <= 6; ++s) {
    at(Wall(28 + s - 4), top.HandX - (s - 2) * 34.0, top.HandY, PictureIndex(2, 0x21 + s - 4), "side 2's chi");
    EXPECT_EQ(top.Slots[s - 2].Kind, SlotEmpty);
  }
  for (int s = 7; s <= 16; ++s) at(Wall(31 + s - 7), top.HandX - 36.0 * s, top.HandY, StandingBackPicture(2), "side 2");
  for (int s = 4; s <= 16; ++s)
    at(Wall(41 + s - 4), left.HandX - 5.0 * (s + 1), left.HandY - (s + 1) * 35 / 2.0, StandingBackPicture(3), "side 3");

  // The wall still in play: places 60..133 and 135 face down where the layout put them; 134, the
  // replacement tile taken, is gone; the indicator rides on the back stack.
  const int back = Wall(135);
  EXPECT_EQ(c.table.WallBack, back);
  EXPECT_EQ(c.table.WallFront, Wall(kFront));
  for (int k = kFront; k <= 135; ++k) {
    const int place = Wall(k);
    if (k == 134) {
      EXPECT_FALSE(Img(place).Visible()) << "place " << place;
      continue;
    }
    at(place, wallLeft[place], wallTop[place], LyingBackPicture(place / 34), "the wall");
  }
  const int indicator = Wall(54);
  EXPECT_EQ(c.hand.IndicatorWallPos, indicator);
  EXPECT_TRUE(Img(indicator).Visible());
  EXPECT_DOUBLE_EQ(Img(indicator).Left(), Img(back).Left());
  EXPECT_LT(Img(indicator).Top(), Img(back).Top());
  EXPECT_EQ(Img(indicator).PictureId(), table.TilePicture(PictureIndex(back / 34, 0x28)));
  EXPECT_EQ(f.VQX_Image->PictureId(), table.TilePicture(PictureIndex(4, 0x29)));
  // Discard placeholders, face down, the first of each side at its river's start.
  const std::array<int, 4> firstPlaceholder = {Wall(55), Wall(56), Wall(58), Wall(59)};
  for (int side = 0; side < 4; ++side)
    at(firstPlaceholder[side], anchors[side].RiverX, anchors[side].RiverY, LyingBackPicture(side), "a placeholder");
  EXPECT_EQ(c.table.LastDiscardSide, 3);

  // The local prompt runs out: the time-out discards the last concealed tile of the payload.
  server.ClearPackets();
  server.Send(Stamped(CmdTurnPrompt).Seat(kLocal).Param(0, ActionPass).Byte(100, 10));
  ASSERT_TRUE(RunUntil([&] { return !LastSent(CmdDiscard).isEmpty(); }));
  const QByteArray discard = LastSent(CmdDiscard);
  EXPECT_EQ(static_cast<quint8>(discard[14]), 0x40);
  EXPECT_EQ(static_cast<quint8>(discard[15]), kConcealed.back());
  ASSERT_EQ(me.ConcealedCount, 10);

  // The next draw comes from the front of the wall still in play: the peng's fourth tile.
  server.Send(Stamped(CmdDrawOne).Seat(kLocal).Param(3, 0x45));
  ASSERT_TRUE(RunUntil([&] { return me.ConcealedCount == 11 && Drained(); }));
  const int drawn = Wall(kFront);
  EXPECT_EQ(me.Slots[17].Image, drawn);
  EXPECT_EQ(me.Slots[17].Tile, 0x45);

  // A single-tile kong of the restored peng is offered, sent and laid on that peng.
  server.Send(Stamped(CmdTurnPrompt).Seat(kLocal).Param(0, ActionPass | ActionSingleKong).Byte(100, 10));
  ASSERT_TRUE(RunUntil([&] { return c.input.ClaimButtonState[2] == 2 && Drained(); }));
  QTest::mouseClick(&f.Operation(2).widget(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(RunUntil([&] { return !LastSent(CmdAction).isEmpty() && LastSent(CmdAction)[9] == ActionSingleKong; }));
  EXPECT_EQ(static_cast<quint8>(LastSent(CmdAction)[15]), 0x45);
  server.Send(Stamped(CmdAction).Seat(kLocal).Params(ActionSingleKong, 0x45, 0x45, 0x45));
  ASSERT_TRUE(RunUntil([&] { return me.ConcealedCount == 10 && Drained(); }));
  EXPECT_DOUBLE_EQ(Img(drawn).Left(), Img(Wall(2)).Left()) << "on the peng's middle tile";
  EXPECT_DOUBLE_EQ(Img(drawn).Top(), me.HandY - 18);
  EXPECT_EQ(Img(drawn).PictureId(), table.TilePicture(PictureIndex(0, 0x45)));

  // The replacement tile comes from the back stack the restore left.
  server.Send(Stamped(CmdDrawOne).Seat(kLocal).Param(3, 0x46));
  ASSERT_TRUE(RunUntil([&] { return me.ConcealedCount == 11 && Drained(); }));
  bool fromBack = false;
  for (int s = me.FirstConcealed; s < me.FirstConcealed + me.ConcealedCount; ++s)
    if (me.Slots[s].Tile == 0x46) fromBack = me.Slots[s].Image == back;
  EXPECT_TRUE(fromBack) << "the replacement tile's image is the back stack's " << back;
  EXPECT_NE(c.table.WallBack, back);
  EXPECT_EQ(c.table.WallFront, Wall(kFront + 1));
}

}  // namespace
