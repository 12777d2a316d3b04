/*
 * Drives the score board and the all-hands board as a user would, with real mouse events on their
 * widgets, and checks layout, list synchronisation, dragging, closing and clearing. Both boards
 * belong to the client and are reached through ScoreWindow and HeroWindow, so a test can fill a
 * board directly and then let the program's own functions show, reload or clear it. Positions are
 * written as twips divided by 15, which gives pixels. Mouse events on lists go to the viewport, at
 * points that LineCentre computes.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "lobby/table_reset.h"
#include "results/all_hands_board.h"
#include "results/hand_archive.h"
#include "results/hero_board.h"
#include "results_fixture.h"
#include "table/main_form.h"
#include "table/table_view.h"

namespace {

// The detail lists 0 to 3 get unequal lengths on purpose: list 2, with 12 lines, cannot follow the
// longer ones to every line or scroll position. The bottom lists 4 to 7 get one line each.
void FillDetail(ScoreBoard& b) {
  const int lengths[4] = {30, 40, 12, 35};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < lengths[k]; ++j) b.State(k).AddItem(QStringLiteral("%1-%2").arg(k).arg(j));
  for (int k = 4; k < 8; ++k) b.State(k).AddItem("bottom");
}

// The point is in viewport coordinates and moves with scrolling, so the line has to be scrolled
// into view before the point is used for a click.
QPoint LineCentre(forms::ListBox& list, int line) { return list.visualItemRect(list.item(line)).center(); }

// The all-hands board is built when the players are seated, long before anyone opens it: its
// pictures are decoded when it is first drawn.
TEST(ResultsWindows, TheBoardBuiltAtTheSeatDecodesItsPicturesWhenFirstShown) {
  // Whether a picture is decoded is remembered for the whole process, not for each board, so the
  // test can only tell something while none of the three has been decoded yet.
  const char* pictures[] = {"hero_board.gif", "score_close_0.gif", "score_close_1.gif"};
  for (const char* name : pictures)
    if (DesignArt(name).Decoded()) GTEST_SKIP() << name << " was decoded by an earlier test in this process";
  ResultsTable t;
  SetAllHandsPlayer(t.client, 2, QStringLiteral("p2"), 0);
  ASSERT_TRUE(t.client.results.Hero);
  HeroBoard& h = *t.client.results.Hero;
  EXPECT_FALSE(h.isVisible());
  EXPECT_EQ(h.PictureData().size(), QSize(655, 454));
  EXPECT_EQ(h.Image1(0).Width(), 315.0 / 15) << "the close pictures are placed";
  for (const char* name : pictures) EXPECT_FALSE(DesignArt(name).Decoded()) << name;

  OpenAllHandsBoard(t.client);
  // grab() paints the board at once, without waiting for the event loop, so the pictures must be
  // decoded by the time it returns. Pixel (3, 3) lies above the close pictures, which start at 120
  // / 15 = 8 pixels, and so shows the background.
  const QImage shown = h.grab().toImage();
  for (const char* name : pictures) EXPECT_TRUE(DesignArt(name).Decoded()) << name;
  EXPECT_EQ(shown.pixel(3, 3), DesignPicture("hero_board.gif").pixel(3, 3));
}

TEST(ResultsWindows, ScoreControlsAndTranslucency) {
  ResultsTable t;
  ScoreBoard& b = ScoreWindow(t.client);
  EXPECT_EQ(b.size(), QSize(639, 480));
  EXPECT_EQ(b.Alpha(), 200);
  EXPECT_TRUE(b.Borderless());
  EXPECT_EQ(b.Caption(), "战绩板");
  EXPECT_FALSE(b.isVisible());
  // The design gives places in twips: 2520 / 15 puts list 1 at pixel 168, and 2265 / 15 makes it
  // 151 wide.
  EXPECT_DOUBLE_EQ(b.State(1).Left(), 2520.0 / 15);
  EXPECT_DOUBLE_EQ(b.State(1).Width(), 2265.0 / 15);
  EXPECT_DOUBLE_EQ(b.State(6).Top(), 6330.0 / 15);
  EXPECT_DOUBLE_EQ(b.State(7).Width(), 2175.0 / 15);
  EXPECT_EQ(b.State(3).BackColor(), QColor(255, 192, 128));
  EXPECT_DOUBLE_EQ(b.State(0).FontSize(), 9);
  EXPECT_EQ(b.ID(2).Caption(), "玩家2");
  EXPECT_EQ(b.ID(2).ForeColor(), QColor(255, 255, 128));
  EXPECT_DOUBLE_EQ(b.Tou(3).Left(), 7320.0 / 15);
  EXPECT_DOUBLE_EQ(b.Image1(1).Left(), 9270.0 / 15);
  EXPECT_FALSE(b.Picture().isNull());

  HeroBoard& h = HeroWindow(t.client);
  EXPECT_EQ(h.size(), QSize(655, 454));
  EXPECT_EQ(h.Alpha(), 200);
  EXPECT_EQ(h.Caption(), "英雄榜");
  EXPECT_DOUBLE_EQ(h.Grade(2).Left(), 5880.0 / 15);
  EXPECT_DOUBLE_EQ(h.Grade(3).Width(), 1815.0 / 15);
  EXPECT_DOUBLE_EQ(h.Num->Height(), 4650.0 / 15);
  EXPECT_EQ(h.Label1->Caption(), "点击查看明细");
  EXPECT_EQ(h.Label2->Caption(), "输赢总分：");
  EXPECT_EQ(h.sumScore(0).ForeColor(), QColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(h.sumScore(0).FontSize(), 12);
}

// Each board's two close pictures: place and size in twips, picture, pointer; a click on either
// hides its board.
TEST(ResultsWindows, CloseButtonsOfBothBoards) {
  ResultsTable t;
  struct Close {
    const char* name;
    ResultsWindow* board;
    forms::ControlArray<forms::Image>* buttons;
    int k;
    double left, width, height;
    const char* picture;
  };
  ScoreBoard& score = ScoreWindow(t.client);
  HeroBoard& hero = HeroWindow(t.client);
  // The two boards use the same pictures in opposite order: score_close_0 belongs to index 0 on
  // the score board but to index 1 on the hero board. The widths go with the picture, 285 for
  // score_close_0 and 315 for score_close_1, while the heights go with the board.
  const Close rows[] = {
      {"score 0", &score, &score.Image1, 0, 8970, 285, 315, "score_close_0.gif"},
      {"score 1", &score, &score.Image1, 1, 9270, 315, 315, "score_close_1.gif"},
      {"hero 0", &hero, &hero.Image1, 0, 9120, 315, 255, "score_close_1.gif"},
      {"hero 1", &hero, &hero.Image1, 1, 9450, 285, 255, "score_close_0.gif"},
  };
  for (const Close& r : rows) {
    SCOPED_TRACE(r.name);
    forms::Image& b = (*r.buttons)(r.k);
    EXPECT_DOUBLE_EQ(b.Left(), r.left / 15);
    EXPECT_DOUBLE_EQ(b.Top(), 120.0 / 15);
    EXPECT_DOUBLE_EQ(b.Width(), r.width / 15);
    EXPECT_DOUBLE_EQ(b.Height(), r.height / 15);
    EXPECT_TRUE(b.Stretch());
    EXPECT_EQ(b.MousePointer(), forms::PointerCustom);
    EXPECT_EQ(b.PictureData()->Image(), DesignPicture(r.picture));
    // Each board has two rows and the first click hides it, so it is shown again before every
    // click.
    r.board->show();
    QTest::mouseClick(&b.widget(), Qt::LeftButton);
    EXPECT_FALSE(r.board->isVisible());
  }
}

TEST(ResultsWindows, StepKeepingFollowsAClickOrAScroll) {
  ResultsTable t;
  ScoreBoard& b = ScoreWindow(t.client);
  FillDetail(b);
  b.show();
  forms::ListBox& one = b.State(1);
  one.SetTopIndex(3);
  QTest::mouseClick(one.viewport(), Qt::LeftButton, {}, LineCentre(one, 5));
  ASSERT_EQ(one.ListIndex(), 5);
  for (int k : {0, 2, 3}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(b.State(k).ListIndex(), 5);
    EXPECT_EQ(b.State(k).TopIndex(), b.State(k).verticalScrollBar()->maximum() < 3 ? b.State(k).verticalScrollBar()->maximum() : 3);
  }
  EXPECT_EQ(b.State(4).ListIndex(), -1) << "bottom lists after the detail lists are not changed";

  // A line the target list lacks clears its selection.
  QTest::mouseClick(b.State(3).viewport(), Qt::LeftButton, {}, LineCentre(b.State(3), 2));
  b.State(3).SetTopIndex(10);
  b.State(3).SetListIndex(20);
  QTest::mouseClick(b.State(3).viewport(), Qt::LeftButton, {}, LineCentre(b.State(3), 20));
  EXPECT_EQ(b.State(1).ListIndex(), 20);
  // The selection is cleared, not moved to the last line, index 11, so a player's column never
  // marks a step other than the one clicked.
  EXPECT_EQ(b.State(2).ListIndex(), -1) << "list 2 has 12 lines";
  EXPECT_EQ(b.State(1).TopIndex(), 10);

  // Scrolling list 0 scrolls the others.
  b.State(0).verticalScrollBar()->setValue(2);
  EXPECT_EQ(b.State(1).TopIndex(), 2);
  EXPECT_EQ(b.State(3).TopIndex(), 2);

  // A bottom list passes its line and top position to the lists before it, here 0 to 5, and leaves
  // list 7 after it alone. List 6 has a single line, so the selection at 20 and the scroll
  // position 2 from the steps above both return to 0.
  QTest::mouseClick(b.State(6).viewport(), Qt::LeftButton, {}, LineCentre(b.State(6), 0));
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(b.State(k).ListIndex(), 0);
    EXPECT_EQ(b.State(k).TopIndex(), 0);
  }
  EXPECT_EQ(b.State(7).ListIndex(), -1);
}

TEST(ResultsWindows, DraggedByAnyButtonAndClosed) {
  ResultsTable t;
  ScoreBoard& b = ScoreWindow(t.client);
  b.show();
  QTest::mousePress(&b, Qt::RightButton, {}, QPoint(300, 20));
  QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(300, 20));
  QTest::mousePress(&b.ID(1).widget(), Qt::MiddleButton);
  QTest::mousePress(b.State(2).viewport(), Qt::LeftButton);
  // One drag for each press: on the board itself with the right button, on a label with the middle
  // one and on a list with the left one. Controls therefore must pass their presses on to the
  // board.
  EXPECT_EQ(b.DragsStarted, 3);
  QTest::mouseClick(&b.Image1(0).widget(), Qt::LeftButton);
  EXPECT_FALSE(b.isVisible());

  HeroBoard& h = HeroWindow(t.client);
  h.show();
  QTest::mousePress(&h, Qt::RightButton, {}, QPoint(400, 20));
  QTest::mousePress(&h.Label1->widget(), Qt::LeftButton);
  QTest::mousePress(&h.Tou(0).widget(), Qt::RightButton);
  EXPECT_EQ(h.DragsStarted, 3);
  QTest::mouseClick(&h.Image1(1).widget(), Qt::LeftButton);
  EXPECT_FALSE(h.isVisible());
}

TEST(ResultsWindows, HeroOpensAtTheLastLinesAndReopensAHand) {
  ResultsTable t;
  HeroBoard& h = HeroWindow(t.client);
  for (int j = 0; j < 12; ++j) {
    h.Num->AddItem(QString::number(j + 1));
    for (int k = 0; k < 4; ++k) h.Grade(k).AddItem(QStringLiteral("%1").arg(j));
  }
  ShowAllHandsBoard(t.client);
  ASSERT_TRUE(h.isVisible());
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h.Grade(k).TopIndex(), std::min(11, h.Grade(k).verticalScrollBar()->maximum()));
  }
  // With more lines than the list shows, the opening scrolls as far down as the list goes.
  h.hide();
  for (int j = 12; j < 40; ++j)
    for (int k = 0; k < 4; ++k) h.Grade(k).AddItem(QStringLiteral("%1").arg(j));
  // Back to the top, so that the positions checked below can only come from the opening.
  for (int k = 0; k < 4; ++k) h.Grade(k).SetTopIndex(0);
  ShowAllHandsBoard(t.client);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(h.Grade(k).TopIndex(), 0);
    EXPECT_EQ(h.Grade(k).TopIndex(), h.Grade(k).verticalScrollBar()->maximum());
  }
  const QRect table = t.form.geometry();
  // The board is centred over Pic1, the table picture, and not over the whole window.
  EXPECT_EQ(h.x(), table.x() + qRound((t.form.Pic1->Width() - h.width()) / 2));

  // Hand 4 in the archive, another board on show.
  ScoreBoard& b = ScoreWindow(t.client);
  b.State(0).AddItem("hand four");
  SaveHandResult(t.client, 4);
  // Emptied after saving, so that "hand four" can only come back from the archive; the move to (0,
  // 0) likewise makes the centring below the work of the reopening.
  b.State(0).Clear();
  b.move(0, 0);
  h.Num->SetTopIndex(0);
  // Line index 3 holds the text "4": hands count from 1 and lines from 0. The press alone selects
  // the line in the Grade lists, and the double click then loads that hand.
  QTest::mousePress(h.Num->viewport(), Qt::LeftButton, {}, LineCentre(*h.Num, 3));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(h.Grade(k).ListIndex(), 3);
  QTest::mouseDClick(h.Num->viewport(), Qt::LeftButton, {}, LineCentre(*h.Num, 3));
  EXPECT_EQ(b.State(0).List(0), "hand four");
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.x(), table.x() + qRound((t.form.Pic1->Width() - b.width()) / 2));
  EXPECT_EQ(b.y(), table.y() + qRound((t.form.Pic1->Height() - b.height()) / 2));

  // A press on a Grade list selects that line everywhere.
  QTest::mousePress(h.Grade(2).viewport(), Qt::LeftButton, {}, LineCentre(h.Grade(2), 11));
  EXPECT_EQ(h.Num->ListIndex(), 11);
  EXPECT_EQ(h.Grade(0).ListIndex(), 11);
}

TEST(ResultsWindows, SeatingAndTheTableResetClearTheBoards) {
  ResultsTable t;
  SetAllHandsPlayer(t.client, 2, "nick", t.client.display.FacePictures[4]);
  HeroBoard& h = HeroWindow(t.client);
  EXPECT_EQ(h.ID(2).Caption(), "nick");
  EXPECT_EQ(h.Tou(2).PictureId(), t.client.display.FacePictures[4]);
  SetAllHandsPlayer(t.client, 4, "x", 0);  // ignored
  // Side 0 wins 5 from side 1, which gives the boards a result to clear; on fresh boards the
  // checks for empty lists and captions would pass without any clearing.
  t.Win(0, 1, 1, 5);
  ShowHandResult(t.client);
  h.show();
  ClearSeatDisplays(t.client);
  EXPECT_FALSE(h.isVisible());
  EXPECT_FALSE(t.Score().isVisible());
  EXPECT_EQ(h.Num->ListCount(), 0);
  EXPECT_EQ(h.Grade(1).ListCount(), 0);
  EXPECT_EQ(h.sumScore(1).Caption(), "");
  EXPECT_EQ(h.ID(2).Caption(), "");
  // A picture id of -1 means that no face is set.
  EXPECT_EQ(h.Tou(2).PictureId(), -1);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(t.Score().State(k).ListCount(), 0);
  EXPECT_EQ(t.Score().ID(0).Caption(), "");
  EXPECT_EQ(t.Score().Tou(0).PictureId(), -1);
}

}  // namespace
