/*
 * Feeds RevealHand the messages that turn up the other hands and checks the slots they fill and
 * the layout that follows. A message takes up to four tiles off its side's ConcealedCount and
 * writes them to the slots and to RevealedTiles; the rows move and show their faces once sides 1
 * to 3 have no tiles left to come. The winner and the last discard have to be set before that
 * final message, because the same step places the winning discard.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "results/hand_reveal.h"
#include "table/hand_fixture.h"

namespace {

const std::vector<TileCode> kLocal = {0x81, 0x82, 0x83, 0x84, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x11, 0x11, 0x12};
// The server's words for a side of 13 tiles: four messages, the thirteenth tile the last word.
const std::array<std::array<int16_t, 4>, 4> kRevealWords = {{
    {0x29, 0x17, 0x88, 0x47},  // slots +0..+3 take 0x47, 0x88, 0x17, 0x29
    {0x13, 0x13, 0x13, 0x45},
    {0x81, 0x82, 0x83, 0x84},
    {0x7F, 0x7F, 0x7F, 0x26},
}};

// A shown table sized from a 1024 by 768 design, so 0.78125 gives 800 by 600. Side 3's fourteenth
// tile matters to the last message, which has to carry two words for it instead of one.
struct RevealTable : HandTable {
  explicit RevealTable(float scale) : HandTable(scale) {
    form.resize(int(1024 * scale), int(768 * scale));
    form.show();
    DealHand(3, kLocal);  // side 3 deals: 14 tiles, the others 13
  }
  void Reveal(int side, const std::array<int16_t, 4>& words) { RevealHand(client, Bit(side), words); }
  // The same words go to whichever side is named. Side 3 still has two tiles to come at the fourth
  // message and is offered 0x26, then 0x7F; the second is not counted as a tile, so its row ends
  // up with thirteen.
  void RevealAll(int side) {
    for (const auto& w : kRevealWords) Reveal(side, w);
  }
  // A wall image that lies in no hand: the last discard's stand-in.
  int16_t FreeImage() {
    for (int16_t img = 135; img >= 0; --img) {
      bool held = false;
      for (int s = 0; s < 4; ++s)
        for (const HandSlot& h : Seat(s).Slots) held = held || h.Image == img;
      if (!held) return img;
    }
    return -1;
  }
  forms::Image& SlotImg(int side, int slot) { return Img(Seat(side).Slots[size_t(slot)].Image); }
  int Stack(const forms::Image& img) const {
    const auto order = form.Pic1->StackingOrder();
    return int(std::find(order.begin(), order.end(), &img) - order.begin());
  }
};

TEST(HandReveal, WordsFillTheRowFromTheFourthAndTheLastWordsAreIgnored) {
  RevealTable t(1.0f);
  const int first = t.Seat(1).FirstConcealed;
  t.Reveal(1, kRevealWords[0]);
  EXPECT_EQ(t.Seat(1).Slots[first].Tile, 0x47);
  EXPECT_EQ(t.Seat(1).Slots[first + 1].Tile, 0x88);
  EXPECT_EQ(t.Seat(1).Slots[first + 3].Tile, 0x29);
  EXPECT_EQ(t.client.results.RevealedTiles[1][0], 0x88);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 9);
  for (int m = 1; m < 4; ++m) t.Reveal(1, kRevealWords[size_t(m)]);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 0);
  EXPECT_EQ(t.client.results.RevealedTiles[12][0], 0x26) << "the thirteenth tile is the fourth word";
  EXPECT_EQ(t.client.results.RevealedTiles[13][0], 0);
  t.Reveal(1, {0x11, 0x11, 0x11, 0x11});
  EXPECT_EQ(t.client.results.RevealedTiles[13][0], 0) << "a side with no tiles left copies nothing";
}

TEST(HandReveal, NothingMovesUntilTheThirdSideIsCompleteAndTheLocalSeatIsLeftAlone) {
  RevealTable t(1.0f);
  const QRectF before(t.SlotImg(1, 4).Left(), t.SlotImg(1, 4).Top(), t.SlotImg(1, 4).Width(), t.SlotImg(1, 4).Height());
  const int localPicture = t.SlotImg(0, 4).PictureId();
  t.Reveal(0, {0x11, 0x12, 0x13, 0x14});
  EXPECT_EQ(t.Seat(0).Slots[4].Tile, kLocal[0]) << "the local seat's message changes nothing";
  t.RevealAll(1);
  t.RevealAll(3);
  // Side 2 is one message short, with 13 - 12 = 1 tile to come, so both finished sides have to
  // wait.
  for (int m = 0; m < 3; ++m) t.Reveal(2, kRevealWords[size_t(m)]);
  EXPECT_EQ(QRectF(t.SlotImg(1, 4).Left(), t.SlotImg(1, 4).Top(), t.SlotImg(1, 4).Width(), t.SlotImg(1, 4).Height()), before);
  EXPECT_EQ(t.SlotImg(0, 4).PictureId(), localPicture);
  t.Reveal(2, kRevealWords[3]);
  EXPECT_EQ(t.SlotImg(1, 4).Top(), before.top() + 20);
  EXPECT_NE(t.SlotImg(0, 4).PictureId(), localPicture);
}

struct LayoutCase {
  float scale;
  int winner;
};

TEST(HandReveal, LayoutAtBothScalesWithTheWinningDiscard) {
  for (const LayoutCase& lc : {LayoutCase{1.0f, 1}, LayoutCase{1.0f, 2}, LayoutCase{0.78125f, 3}, LayoutCase{0.78125f, 1}}) {
    SCOPED_TRACE(testing::Message() << "scale " << lc.scale << " winner " << lc.winner);
    RevealTable t(lc.scale);
    const double sx = t.sx(), sy = t.sy();
    // The winner's row: 13 tiles, so the hu was on a discard (a wall image, a 0x15).
    t.client.results.WinnerSide = int16_t(lc.winner);
    t.client.table.LastTileImage = t.FreeImage();
    t.client.table.LastDiscardTile = 0x15;
    std::array<std::array<double, 2>, 18> placeBefore{};
    for (int s = 1; s <= 3; ++s) {
      const int first = t.Seat(s).FirstConcealed;
      for (int k = 0; k < 13; ++k) {
        SCOPED_TRACE(k);
        if (s == lc.winner) placeBefore[size_t(k)] = {t.SlotImg(s, first + k).Left(), t.SlotImg(s, first + k).Top()};
      }
    }
    const int local = t.SlotImg(0, 4).PictureId();
    for (int s = 1; s <= 3; ++s) t.RevealAll(s);
    auto& dsp = t.client.display;
    // Tile sizes are rounded to whole pixels before the rows use them: at a factor of 0.78125, 48
    // gives 37.5 and is kept as 38. The offsets further down are not rounded.
    EXPECT_EQ(dsp.TileWidth[0], qRound(48 * sx));
    EXPECT_EQ(dsp.TileHeight[2], qRound(39 * sy));
    // The local row: view-0 faces, places and sizes kept.
    EXPECT_EQ(t.SlotImg(0, 4).PictureId(), 201 + PictureIndex(0, t.Seat(0).Slots[4].Tile));
    EXPECT_NE(t.SlotImg(0, 4).PictureId(), local);
    const SeatRecord& w = t.Seat(lc.winner);
    const int first = w.FirstConcealed;
    const int last = first + 12;
    // 0x26 came last and stays in place thirteen, out of order, while the twelve before it are
    // sorted: 0x47 was written first but 0x81 now leads.
    EXPECT_EQ(w.Slots[size_t(last)].Tile, 0x26) << "the last tile turned up stays last";
    EXPECT_EQ(w.Slots[size_t(first)].Tile, 0x81) << "the first twelve sorted, dots first";
    for (int k = 0; k < 13; ++k) {
      SCOPED_TRACE(k);
      forms::Image& img = t.SlotImg(lc.winner, first + k);
      EXPECT_EQ(img.PictureId(), 201 + PictureIndex(lc.winner, w.Slots[size_t(first + k)].Tile));
      EXPECT_DOUBLE_EQ(img.Width(), dsp.TileWidth[size_t(lc.winner)]);
      EXPECT_DOUBLE_EQ(img.Height(), dsp.TileHeight[size_t(lc.winner)]);
      // Side 1 moves down 20, side 3 moves 5 left and 10 up, and side 2 stays; the distances are
      // scaled with the table.
      const double dx = lc.winner == 3 ? -5 * sx : 0;
      const double dy = lc.winner == 1 ? 20 * sy : lc.winner == 3 ? -10 * sy : 0;
      EXPECT_DOUBLE_EQ(img.Left(), placeBefore[size_t(k)][0] + dx);
      EXPECT_DOUBLE_EQ(img.Top(), placeBefore[size_t(k)][1] + dy);
    }
    forms::Image& discard = t.Img(t.client.table.LastTileImage);
    forms::Image& lastImg = t.SlotImg(lc.winner, last);
    EXPECT_EQ(discard.PictureId(), 201 + PictureIndex(lc.winner, 0x15));
    EXPECT_DOUBLE_EQ(discard.Width(), dsp.TileWidth[size_t(lc.winner)]);
    if (lc.winner == 1) {
      EXPECT_DOUBLE_EQ(discard.Left(), lastImg.Left() - 5 * sx);
      // The discard continues side 1's row below its last tile and overlaps it by 13 scaled
      // pixels, so it has to be drawn in front. Side 3 mirrors this: above the last tile and
      // behind it.
      EXPECT_DOUBLE_EQ(discard.Top(), lastImg.Top() + dsp.TileHeight[1] - 13 * sy);
      EXPECT_GT(t.Stack(discard), t.Stack(lastImg)) << "in front";
    } else if (lc.winner == 2) {
      // Side 2's row runs to the left from HandX, one tile width a slot, so slot first + 13 is the
      // free place after the last tile.
      EXPECT_DOUBLE_EQ(discard.Left(), w.HandX - (first + 13) * dsp.TileWidth[2] - 5 * sx);
      EXPECT_DOUBLE_EQ(discard.Top(), w.HandY);
    } else {
      EXPECT_DOUBLE_EQ(discard.Left(), lastImg.Left() - 5 * sx);
      EXPECT_DOUBLE_EQ(discard.Top(), lastImg.Top() - dsp.TileHeight[3] + 13 * sy);
      EXPECT_EQ(t.Stack(discard), 0) << "sent to the back";
    }
    if (lc.scale == 1.0f && lc.winner == 1) {
      // Start-up hides the seat-change notice before the table is shown.
      t.form.ImgShuffle->SetVisible(false);
      t.form.LblShuffle->SetVisible(false);
      const QImage shot = t.form.Pic1->grab().toImage();
      EXPECT_TRUE(shot.save(QDir(QCoreApplication::applicationDirPath()).filePath("hand-revealed.png"), "PNG"));
    }
  }
}

struct NoDiscardCase {
  const char* name;
  int winner;
  int16_t lastImage;  // -1 none, else a free wall image
};

TEST(HandReveal, NoWinningDiscard) {
  // Fourteen tiles are 3 * 4 + 2, a complete hand without the discard, so side 3 drew its winning
  // tile itself. The other two cases lack a winner or an image to place.
  for (const NoDiscardCase& c : {NoDiscardCase{"self-drawn 3n+2", 3, 0}, NoDiscardCase{"no winner", -1, 0},
                                 NoDiscardCase{"no last discard image", 1, -1}}) {
    SCOPED_TRACE(c.name);
    RevealTable t(1.0f);
    t.client.results.WinnerSide = int16_t(c.winner);
    const int16_t free = t.FreeImage();
    t.client.table.LastTileImage = c.lastImage < 0 ? c.lastImage : free;
    t.client.table.LastDiscardTile = 0x15;
    const int before = t.Img(free).PictureId();
    const double left = t.Img(free).Left();
    t.RevealAll(1);
    t.RevealAll(2);
    for (int m = 0; m < 3; ++m) t.Reveal(3, kRevealWords[size_t(m)]);
    // The dealer's fourteen tiles: the last message carries two.
    t.Reveal(3, {0x7F, 0x7F, 0x27, 0x26});
    // Without the fourteenth tile side 3 would count as 3n + 1, and the first case would test the
    // wrong branch.
    ASSERT_EQ(t.client.results.RevealedTiles[13][2], 0x27);
    EXPECT_EQ(t.Img(free).PictureId(), before);
    EXPECT_DOUBLE_EQ(t.Img(free).Left(), left);
  }
}

TEST(HandReveal, ServerCountsStayInsideTheRow) {
  RevealTable t(1.0f);
  // Side 2's row starts late: its words may never reach past slot 17.
  t.Seat(2).FirstConcealed = 15;
  t.Seat(2).ConcealedCount = 13;
  // The row has 18 slots, so 0x14, 0x13 and 0x12 go to 15, 16 and 17 and 0x11 is dropped.
  t.Reveal(2, {0x11, 0x12, 0x13, 0x14});
  EXPECT_EQ(t.Seat(2).Slots[17].Tile, 0x12);
  EXPECT_EQ(t.client.results.RevealedTiles[3][1], 0);
  // A word that is no tile code is not copied; side 1 ends with no tile turned up.
  t.Seat(1).ConcealedCount = 2;
  // Two tiles are due, so the words 0x100 and 0x99 are looked at. Both are refused, yet the count
  // still drops to 0; otherwise the side would hold up the layout.
  t.Reveal(1, {0, 0, 0x99, 0x100});
  EXPECT_EQ(t.client.results.RevealedTiles[0][0], 0);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 0);
  // A meld in slot 3, just before side 1's row: a row of nothing turned up must not reach it.
  const int16_t meld = t.FreeImage();
  t.Seat(1).Slots[3] = HandSlot{SlotPeng, 0x23, meld};
  const int meldPicture = t.Img(meld).PictureId();
  const double meldTop = t.Img(meld).Top();
  const double left = t.SlotImg(1, 4).Left();
  const double top = t.SlotImg(1, 4).Top();
  // Sides 1 and 2 now have nothing to come, so side 3's messages alone set off the layout.
  t.Seat(2).ConcealedCount = 0;
  t.RevealAll(3);
  EXPECT_DOUBLE_EQ(t.SlotImg(1, 4).Left(), left) << "a side with nothing turned up is left out";
  EXPECT_DOUBLE_EQ(t.SlotImg(1, 4).Top(), top);
  EXPECT_EQ(t.Img(meld).PictureId(), meldPicture);
  EXPECT_DOUBLE_EQ(t.Img(meld).Top(), meldTop);
  RevealHand(t.client, 3, {0x11, 0x11, 0x11, 0x11});  // no seat bit
}

TEST(HandReveal, WatchModeSortsAndShrinksTheWatchedRow) {
  RevealTable t(1.0f);
  t.client.connection.WatchMode = -1;
  for (int s = 1; s <= 3; ++s) t.RevealAll(s);
  const SeatRecord& local = t.Seat(0);
  // No message was sent for side 0, so its count is still the dealt one and the loop covers the
  // whole row.
  for (int k = 0; k < local.ConcealedCount; ++k) {
    SCOPED_TRACE(k);
    forms::Image& img = t.SlotImg(0, local.FirstConcealed + k);
    EXPECT_DOUBLE_EQ(img.Width(), 48);
    EXPECT_DOUBLE_EQ(img.Height(), 60);
  }
  EXPECT_EQ(local.Slots[size_t(local.FirstConcealed)].Tile, 0x81) << "sorted: dots first";
}

}  // namespace
