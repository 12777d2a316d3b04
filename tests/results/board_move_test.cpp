#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>

#include "results_fixture.h"

namespace {

void Send(QWidget* to, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF local = to->mapFromGlobal(QPointF(global));
  QMouseEvent e(type, local, local, QPointF(global), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &e);
}

// Presses at `from` (in `source`), moves the pointer by each step in turn and releases at the last
// place; the pointer's places are on the screen, where the moving window does not shift them.
void Drag(QWidget* source, QPoint from, const std::vector<QPoint>& steps, Qt::MouseButton button = Qt::LeftButton) {
  QPoint at = source->mapToGlobal(from);
  Send(source, QEvent::MouseButtonPress, at, button, button);
  for (const QPoint& step : steps) {
    at += step;
    Send(source, QEvent::MouseMove, at, Qt::NoButton, button);
  }
  Send(source, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

struct BoardMoveTest : ::testing::Test {
  BoardMoveTest() {
    ScoreWindow(t.client).move(20, 40);  // room for a move of 100 px on an 800 x 600 screen
    ScoreWindow(t.client).show();
    HeroWindow(t.client).move(10, 30);
    HeroWindow(t.client).show();
  }
  ResultsTable t;
};

// Each part that starts a move, on both boards: the window follows the pointer exactly, and a
// click without a move leaves it where it was.
TEST_F(BoardMoveTest, AMoveFollowsThePointerFromAnyPartAndAClickMovesNothing) {
  ScoreBoard& b = *t.client.results.Score;
  HeroBoard& h = *t.client.results.Hero;
  struct Row {
    const char* part;
    QWidget* window;
    QWidget* source;
  } rows[] = {
      {"score background", &b, &b},
      {"score name", &b, &b.ID(2).widget()},
      {"score face", &b, &b.Tou(0).widget()},
      {"score detail list", &b, b.State(1).viewport()},
      {"score bottom list", &b, b.State(5).viewport()},
      {"hero background", &h, &h},
      {"hero caption", &h, &h.Label1->widget()},
      {"hero face", &h, &h.Tou(3).widget()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.part);
    const QPoint start = row.window->pos();
    const QPoint in(row.source->width() / 2, row.source->height() / 2);
    Drag(row.source, in, {{30, 10}, {40, 5}, {30, -15}});
    EXPECT_EQ(row.window->pos(), start + QPoint(100, 0));
    Drag(row.source, in, {});
    EXPECT_EQ(row.window->pos(), start + QPoint(100, 0)) << "a click does not move the board";
    Drag(row.source, in, {{-100, 0}}, Qt::RightButton);
    EXPECT_EQ(row.window->pos(), start);
  }
}

// A move whose release was lost (the board hidden under the pointer, a grab elsewhere) ends at the
// next move without a button: hovering over the board afterwards does not drag it.
TEST_F(BoardMoveTest, AMoveWithoutItsReleaseEndsWhenThePointerMovesWithNoButton) {
  ScoreBoard& b = *t.client.results.Score;
  const QPoint start = b.pos();
  const QPoint at = b.mapToGlobal(QPoint(300, 10));
  Send(&b, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Send(&b, QEvent::MouseMove, at + QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
  Send(&b, QEvent::MouseMove, at + QPoint(50, 0), Qt::NoButton, Qt::NoButton);
  Send(&b, QEvent::MouseMove, at + QPoint(90, 20), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(b.pos(), start + QPoint(10, 0));
}

TEST_F(BoardMoveTest, ABoardEndsWithItsTitleBarOnTheScreen) {
  ScoreBoard& b = *t.client.results.Score;
  const QRect area = b.screen()->availableGeometry();
  const QPoint in(300, 10);
  Drag(&b, in, {{-b.x() - 400, 0}});  // far past the left edge
  EXPECT_EQ(b.x(), area.left());
  Drag(&b, in, {{0, area.bottom() - b.y() + 200}});  // below the bottom
  EXPECT_EQ(b.y() + 30, area.bottom() + 1) << "the title bar stays on the screen";
  Drag(&b, in, {{0, -b.y() - 500}});
  EXPECT_EQ(b.y(), area.top());
}

}  // namespace
