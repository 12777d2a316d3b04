// A hand's end on the shown table with the main loop on the manual clock: the other hands turned
// up, the result data as the hand-end messages leave it, the board, the archive, and the ready
// packet when the next-hand countdown runs out. The boards are grabbed for docs/.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "net/packet_codec.h"
#include "results/hand_reveal.h"
#include "results/hand_result.h"
#include "results/all_hands_board.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "session/main_loop.h"
#include "table/hand_fixture.h"

namespace {

const std::vector<TileCode> kLocal = {0x81, 0x82, 0x83, 0x84, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x11, 0x11, 0x12};
// Four messages of four words, each read from its fourth word back: 0x47 lands in the first
// concealed slot, 0x88 in the next. Thirteen tiles need three whole messages and one word of the
// fourth, so 0x26 becomes the thirteenth tile and the three words before it are ignored.
const std::array<std::array<int16_t, 4>, 4> kWords = {{
    {0x29, 0x27, 0x88, 0x47},
    {0x13, 0x13, 0x13, 0x45},
    {0x81, 0x82, 0x83, 0x84},
    {0x24, 0x25, 0x26, 0x26},
}};

// A table shown at full scale, with its archive in a temporary folder and the main loop's timers
// on the fake clock. The session bytes set here are looked for again at the end of the ready
// packet.
struct HandEnd : HandTable {
  HandEnd() : HandTable(1.0f) {
    client.connection.ProgramFolder = folder.path();
    form.move(0, 0);
    form.show();
    DealHand(0, kLocal);
    InstallMainLoopTimers(client);
    client.loop.TimerBong.SetEnabled(true);
    client.hand.TableInputEnabled = -1;
    client.connection.SessionBytes = {0xAB, 0xCD};
    client.hand.HandsPlayed = 2;
  }
  // The reveal messages, then what the four hand-score and sixteen result-items messages set:
  // side 2 wins 24 on side 1's discard.
  void EndHand() {
    // Winner and last discard have to stand before the reveals: the message that completes the
    // third side lays out the rows and puts the winning discard beside the winner's.
    client.results.WinnerSide = 2;
    client.table.LastTileImage = 100;
    client.table.LastDiscardTile = 0x26;
    for (int side = 1; side <= 3; ++side)
      for (const auto& w : kWords) RevealHand(client, Bit(side), w);
    OutcomeState& d = client.outcome;
    const double scores[4] = {0, -24, 24, 0};
    for (int s = 0; s < 4; ++s) {
      PlayerInfo& info = client.seating.SeatInfo[size_t(s)];
      info.Nickname = QStringLiteral("玩家%1号").arg(s + 1);
      info.BracketText = QStringLiteral("新手");
      info.Coins = 500;
      client.seating.SeatDisplay[0][size_t(s)] = info.Nickname;
      client.seating.SeatDisplay[1][size_t(s)] = QString::number(s * 5);
      d.HandScores[size_t(s)] = scores[s];
      // Subtotals arrive without a sign, 24 / 3 = 8 for the payer as well as the winner; the
      // settlement gives the payer's its minus.
      d.HandSubtotals[size_t(s)] = std::abs(scores[s]) / 3;
      client.table.SeatTable[size_t(s)].CoinResult = int64_t(scores[s]);
      // With 1 in item 13 the board counts in 金币, the unit the test expects behind 24.
      d.ResultItems[size_t(s)][13] = 1;
      d.ResultItems[size_t(s)][11] = 2;
      d.ResultItems[size_t(s)][16] = 4;
    }
    d.ResultItems[2][0] = 3;   // 清一色
    d.ResultItems[2][3] = 1;   // an exposed kong
    d.ResultItems[1][6] = 1;   // the discarder
    d.ResultItems[1][9] = 1;   // the dealer
    client.results.FanCounts = {1, 3, 6, 1};
    client.results.HandText = QStringLiteral("清一色 六番");
    d.CapCodes = {0, 0, 1, 0};
    ShowHandResult(client);
  }
  // Empties the send queue until TakeSendPacket reports nothing left, so a later call returns just
  // what was queued in between.
  std::vector<Packet> Sent() {
    std::vector<Packet> out;
    Packet p{};
    while (TakeSendPacket(client, p)) out.push_back(p);
    return out;
  }
  void Seconds(int n) { fake.clock.Advance(1000 * n); }
  QTemporaryDir folder;
};

TEST(HandEnd, TheBoardShowsIsArchivedAndTheCountdownReadiesThePlayer) {
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "quick mode" : "normal");
    HandEnd t;
    t.client.loop.QuickMode = quick ? -1 : 0;
    t.EndHand();
    ScoreBoard& score = *t.client.results.Score;
    ASSERT_TRUE(score.isVisible());
    EXPECT_TRUE(QFile::exists(t.folder.path() + "/info.vqx"));
    EXPECT_EQ(score.State(6).List(0), "最终分：24金币");
    EXPECT_EQ(t.Seat(2).Slots[size_t(t.Seat(2).FirstConcealed + 12)].Tile, 0x26);
    EXPECT_EQ(t.Img(100).PictureId(), 201 + PictureIndex(2, 0x26)) << "the winning discard beside side 2";

    // The countdown starts at 15, or 3 in quick mode, and the packet goes out on the tick after it
    // reaches 0: nothing after 15 seconds, one packet after 16.
    const int wait = quick ? 3 : 15;
    t.Seconds(wait);
    EXPECT_TRUE(t.Sent().empty()) << "the figure has only reached 0";
    t.Seconds(1);
    const std::vector<Packet> sent = t.Sent();
    ASSERT_EQ(sent.size(), 1u);
    const Packet& ready = sent[0];
    EXPECT_EQ(ready[3], 16);
    EXPECT_EQ(ready[6], t.Seat(0).SeatBit);
    // Bytes 14 and 15 form one number, high byte first.
    EXPECT_EQ(ready[14] << 8 | ready[15], 1) << "Params(3) 1";
    EXPECT_EQ(ready[260], 0xAB);
    EXPECT_EQ(ready[261], 0xCD);
    EXPECT_FALSE(t.client.loop.ReadyCountdownActive);

    // The pictures are saved beside the test program; one set is enough, so the quick-mode round
    // skips them.
    if (!quick) {
      const QDir out(QCoreApplication::applicationDirPath());
      EXPECT_TRUE(score.grab().save(out.filePath("results-board.png"), "PNG"));
      HeroBoard& hero = HeroWindow(t.client);
      for (int s = 0; s < 4; ++s) {
        hero.ID(s).SetCaption(t.client.seating.SeatDisplay[0][size_t(s)]);
        LoadResourcePicture(t.client, t.client.display.FacePictures[size_t(s * 5)], "GIF", &hero.Tou(s));
      }
      ShowAllHandsBoard(t.client);
      EXPECT_TRUE(hero.grab().save(out.filePath("all-hands-board.png"), "PNG"));
    }
  }
}

}  // namespace
