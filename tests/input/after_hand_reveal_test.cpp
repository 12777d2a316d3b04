// The after-hand reveal: presses on a hidden kong tile or a named wall tile once a hand has a
// winner, through the real tile press on the shown table.
#include <gtest/gtest.h>

#include <QTest>

#include "input/hand_input.h"
#include "table/hand_fixture.h"

namespace {

struct RevealWindow : HandTable {
  RevealWindow() : HandTable(1.0f, 96) {
    InstallHandInput(client);
    form.resize(1024, 768);
    form.show();
    client.hand.TableInputEnabled = -1;
    client.results.WinnerSide = 1;
  }
  // Names wall tiles as the first reveal message does, with the back at `back` and the front at
  // `front`; the indicator lies on the back stack.
  void NameWall(int16_t back, int16_t front, std::vector<int16_t> tiles) {
    HandState& d = client.hand;
    client.table.WallBack = back;
    client.table.WallFront = front;
    d.IndicatorWallPos = 60;
    d.WallRevealCount = static_cast<int16_t>(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) d.WallRevealTiles[i] = tiles[i];
    d.WallRevealPositions[0] = back;
    d.WallRevealPositions[1] = static_cast<int16_t>(back % 2 ? (back + 133) % 136 : (back + 1) % 136);
    for (size_t i = 2; i < tiles.size(); ++i) d.WallRevealPositions[i] = static_cast<int16_t>((front + i - 2) % 136);
  }
  void Press(int image) {
    forms::Image& img = Img(image);
    QTest::mousePress(&img.widget(), Qt::LeftButton, {}, QPoint(2, 2));
  }
  QPointF At(int image) { return {Img(image).Left(), Img(image).Top()}; }
  bool InRow(int image, int i) { return Img(image).Left() == 400 + 45 * i && Img(image).Top() == 340; }
};
struct RevealTable : RevealWindow, ::testing::Test {};

TEST_F(RevealTable, NothingTurnsUpWithoutAWinnerOrAfterATimeOut) {
  NameWall(44, 100, {0x11, 0x12});
  const QPointF before = At(44);
  const int picture = PictureOf(44);
  client.results.WinnerSide = -1;
  Press(44);
  client.results.WinnerSide = 1;
  client.input.State = InputTimedOut;
  Press(44);
  EXPECT_EQ(At(44), before);
  EXPECT_EQ(PictureOf(44), picture);
  client.input.State = InputWaiting;
  Press(44);
  EXPECT_TRUE(InRow(44, 0));
  EXPECT_EQ(PictureOf(44), TilePicture(PictureIndex(0, 0x11)));
  EXPECT_EQ(Img(44).Width(), 45);
  EXPECT_EQ(client.hand.WallRevealPositions[0], -1);
}

TEST_F(RevealTable, AHiddenKongTileTurnsUpInItsSidesViewAndIsNoWallClick) {
  NameWall(44, 100, {0x11, 0x12});
  client.results.HiddenKongs[0] = {44, 0x23, 2};
  client.results.HiddenKongCount = 1;
  const QPointF before = At(44);
  Press(44);
  EXPECT_EQ(PictureOf(44), TilePicture(PictureIndex(2, 0x23)));
  EXPECT_EQ(At(44), before);
  EXPECT_EQ(client.results.HiddenKongs[0].Image, -1);
  EXPECT_EQ(client.hand.WallRevealPositions[0], 44);
  Press(44);  // the second press finds no kong and turns up the wall tile
  EXPECT_TRUE(InRow(44, 0));
}

TEST_F(RevealTable, TheBackStackDropsInEitherOrder) {
  struct Row {
    const char* name;
    int16_t back;
    std::vector<int> order;  // reveal positions pressed in turn
    // where the indicator (image 60) ends: the place that image `place` had at the start
    int indicatorTakes;
  } rows[] = {
      {"even back, 0 then 1", 44, {0, 1}, 45},
      {"even back, 1 then 0", 44, {1, 0}, 45},
      {"odd back, position 1 is an upper tile", 45, {1, 0}, 45},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RevealWindow t;
    t.NameWall(r.back, 100, {0x11, 0x12});
    const QPointF target = t.At(r.indicatorTakes);
    for (int i : r.order) t.Press(t.client.hand.WallRevealPositions[static_cast<size_t>(i)]);
    EXPECT_EQ(t.At(60), target);
    EXPECT_TRUE(t.InRow(r.back, 0));
  }
}

TEST_F(RevealTable, ANamedLowerFrontTileReceivesTheUpperTileOfItsStack) {
  // Lower tile 101 (odd) is pressed; its upper tile is 100.
  struct Row {
    const char* name;
    int16_t front;
    bool upperFirst;
    bool drops;
  } rows[] = {
      {"the upper tile drops", 99, false, true},
      {"the upper tile is gone: p is the front", 101, false, false},
      {"the upper tile was turned up first", 99, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RevealWindow t;
    t.NameWall(44, r.front, {0x11, 0x12, 0x13, 0x14, 0x15});
    const int pos = 2 + (101 - r.front);
    if (r.upperFirst) t.Press(100);
    const QPointF place = t.At(101);
    const QPointF upper = t.At(100);
    t.Press(101);
    EXPECT_TRUE(t.InRow(101, pos));
    EXPECT_EQ(t.At(100), r.drops ? place : upper);
  }
}

TEST_F(RevealTable, DropsOnTheFarWallGoBehindTheTilesInFront) {
  for (int16_t back : {int16_t(69), int16_t(45)}) {
    SCOPED_TRACE(back);
    RevealWindow t;
    t.NameWall(back, 100, {0x11});
    t.Img(60).ZOrder(forms::BringToFront);
    t.Press(back);
    EXPECT_EQ(t.Z(60) == 0, back / 34 == 2);
  }
}

TEST_F(RevealTable, AClickOnAnUnnamedWallTileOrAPositionOfImageZeroAtTheRow) {
  NameWall(0, 133, {0x11, 0x12, 0x13});
  const QPointF before = At(50);
  Press(50);
  EXPECT_EQ(At(50), before);
  Press(0);
  EXPECT_TRUE(InRow(0, 0));
  // An out-of-range indicator skips only its own step.
  client.hand.IndicatorWallPos = 500;
  Press(1);
  EXPECT_TRUE(InRow(1, 1));
}

}  // namespace
