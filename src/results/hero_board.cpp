/*
 * Builds the all-hands board and links its five lists by row index, so a press in one marks the
 * same row in the others; that works only while the lists are filled in step. A double-click
 * passes through eventFilter to ReopenHand, which turns the row into the hand number listed there,
 * loads that hand and shows Score. HeroWindow makes the board on demand, while clearing and hiding
 * touch only boards that already exist.
 */
#include "results/hero_board.h"

#include <QEvent>

#include "results/hand_archive.h"
#include "state/client.h"
#include "table/main_form.h"

using forms::Image;
using forms::Label;
using forms::ListBox;
using forms::TwipsToPixels;

namespace {

const QColor kNameColour(255, 255, 128);
const QColor kListBack(255, 192, 128);
const QColor kTotalColour(255, 0, 0);

double Twips(double v) { return TwipsToPixels(v); }

Label* BoardLabel(forms::Window* on, double l, double t, double w, double h, double points, const QColor& colour) {
  auto* label = new Label(on);
  label->Move(Twips(l), Twips(t), Twips(w), Twips(h));
  label->SetBackStyle(forms::BackTransparent);
  label->SetForeColor(colour);
  label->SetFontName(QStringLiteral("宋体"));
  label->SetFontSize(points);
  label->SetFontBold(true);
  return label;
}

// Top and height are the same for each list made here, so equal rows of Num and the Grade lists
// stand side by side while they are scrolled alike.
ListBox* BoardList(forms::Window* on, double l, double w) {
  auto* list = new ListBox(on);
  list->Move(Twips(l), Twips(1140), Twips(w), Twips(4650));
  list->SetBackColor(kListBack);
  list->SetFontName(QStringLiteral("宋体"));
  list->SetFontSize(10.5);
  list->SetFontBold(true);
  return list;
}

// A line the list does not have, -1 included, clears the selection, so no old row stays marked.
void SelectLine(ListBox& list, int line) {
  if (line >= 0 && line < list.ListCount())
    list.SetListIndex(line);
  else
    list.setCurrentRow(-1);
}

// The hand number Num lists on the line, which names the archived section exactly: the line's
// position does not, once a board was stored before any hand start (hand 0) or a number repeats.
int ListedHand(HeroBoard& hero, int line) {
  if (line < 0 || line >= hero.Num->ListCount()) return kNoHand;
  bool ok = false;
  const int hand = hero.Num->List(line).trimmed().toInt(&ok);
  // Zero is a valid hand: the text 12 gives 12 and 0 gives 0, while text that is no number, or a
  // negative one, gives kNoHand.
  return ok && hand >= 0 ? hand : kNoHand;
}

}  // namespace

// Defined where HeroBoard is complete, so a holder using this deleter needs only a declaration of
// the class.
void HeroBoardDeleter::operator()(HeroBoard* board) const { delete board; }

HeroBoard::HeroBoard(Client& c) : ResultsWindow("hero_board.gif", QStringLiteral("英雄榜")), client_(c) {
  // The design measures are twips: at 15 twips to the pixel the board is 655 by 454 pixels.
  resize(qRound(Twips(9825)), qRound(Twips(6810)));
  Num = BoardList(this, 90, 1845);
  const double gradeLeft[4] = {2010, 3930, 5880, 7920};
  const double gradeWidth[4] = {1845, 1875, 1935, 1815};
  const double touLeft[4] = {2040, 3960, 5880, 7920};
  const double idLeft[4] = {2640, 4560, 6480, 8520};
  const double sumLeft[4] = {2160, 4080, 6000, 8040};
  for (int k = 0; k < 4; ++k) {
    Grade.Design(k, BoardList(this, gradeLeft[k], gradeWidth[k]));
    Image& face = Tou.Design(k, new Image(this));
    face.SetStretch(true);
    face.Move(Twips(touLeft[k]), Twips(360), Twips(615), Twips(615));
    Label& name = ID.Design(k, BoardLabel(this, idLeft[k], 480, 570, 210, 10.5, kNameColour));
    name.SetAutoSize(true);
    name.SetCaption(QStringLiteral("玩家%1").arg(k));
    Label& total = sumScore.Design(k, BoardLabel(this, sumLeft[k], 6120, 1695, 375, 12, kTotalColour));
    total.SetAlignment(forms::AlignCenter);
  }
  Label2 = BoardLabel(this, 480, 6120, 1455, 375, 12, kTotalColour);
  Label2->SetCaption(QStringLiteral("输赢总分："));
  Label1 = BoardLabel(this, 240, 480, 1350, 210, 10.5, kNameColour);
  Label1->SetAutoSize(true);
  Label1->SetCaption(QStringLiteral("点击查看明细"));
  AddCloseButtons(Image1, {{9120, 315, "score_close_1.gif"}, {9450, 285, "score_close_0.gif"}}, 255);
  auto drag = [this](int, int, double, double) { DragWindowByCaption(*this); };
  for (int k = 0; k < 4; ++k) {
    Tou(k).MouseDown = drag;
    ID(k).MouseDown = drag;
  }
  Label1->MouseDown = drag;
  for (int k = 0; k < 4; ++k) {
    // Copies the pressed list's line to the other three and to Num; the pressed list keeps its own
    // selection.
    Grade(k).MouseDown = [this, k](int, int, double, double) {
      const int line = Grade(k).ListIndex();
      for (int j = 0; j < 4; ++j)
        if (j != k) SelectLine(Grade(j), line);
      SelectLine(*Num, line);
    };
    // Mouse events of a list reach its viewport, not the list itself, so the filter sits there and
    // eventFilter compares viewports.
    Grade(k).viewport()->installEventFilter(this);
  }
  Num->MouseDown = [this](int, int, double, double) {
    for (int j = 0; j < 4; ++j) SelectLine(Grade(j), Num->ListIndex());
  };
  Num->viewport()->installEventFilter(this);
}

bool HeroBoard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    ListBox* list = watched == Num->viewport() ? Num : nullptr;
    for (int k = 0; k < 4 && !list; ++k)
      if (watched == Grade(k).viewport()) list = &Grade(k);
    if (list) ReopenHand(client_, list->ListIndex());
  }
  // False lets the list go on handling the event, so the filter only adds to its behaviour.
  return false;
}

HeroBoard& HeroWindow(Client& c) {
  if (!c.results.Hero) c.results.Hero.reset(new HeroBoard(c));
  return *c.results.Hero;
}

void OpenAllHandsBoard(Client& c) {
  HeroBoard& hero = HeroWindow(c);
  // Undoes a minimised or maximised state first, because centring uses the window's size.
  hero.setWindowState(Qt::WindowNoState);
  CentreOverTable(c, hero);
  // Shown first: a hidden list has no scroll range yet.
  hero.show();
  for (int k = 0; k < 4; ++k) {
    ListBox& grade = hero.Grade(k);
    if (grade.ListCount() > 0) grade.SetTopIndex(grade.ListCount() - 1);
  }
}

void ReopenHand(Client& c, int line) {
  LoadHandResult(c, ListedHand(HeroWindow(c), line));
  ScoreBoard& score = ScoreWindow(c);
  // Centred at each reopening, so a board that was dragged away returns to the table.
  CentreOverTable(c, score);
  score.show();
  // Showing a window that is already visible does not bring it forward, hence the raise.
  score.raise();
}

// Works on the held pointers instead of ScoreWindow and HeroWindow, so a reset does not build a
// board just to empty it.
void ClearResultsBoards(Client& c) {
  if (ScoreBoard* score = c.results.Score.get()) {
    for (int k = 0; k < 4; ++k) {
      score->Tou(k).ClearPicture();
      score->ID(k).SetCaption(QString());
    }
    for (int k = 0; k < 8; ++k) score->State(k).Clear();
    score->hide();
  }
  if (HeroBoard* hero = c.results.Hero.get()) {
    hero->Num->Clear();
    for (int k = 0; k < 4; ++k) {
      hero->Tou(k).ClearPicture();
      hero->ID(k).SetCaption(QString());
      hero->Grade(k).Clear();
      hero->sumScore(k).SetCaption(QString());
    }
    hero->hide();
  }
}

void HideResultsBoards(Client& c) {
  if (c.results.Hero) c.results.Hero->hide();
  if (c.results.Score) c.results.Score->hide();
}

void UnloadResultsBoards(Client& c) {
  forms::UnloadWindow(c.results.Score);
  forms::UnloadWindow(c.results.Hero);
}
