/*
 * Provides the window behaviour both results boards share, such as dragging, closing and centring,
 * and builds the per-hand board with its eight linked lists. Presses on the window or its parts
 * end in StartMove, which hands the drag to the mover. Clicks and scrolls in a list end in
 * KeepStep, which brings other lists to the same line. ScoreWindow creates the board when it is
 * first asked for.
 */
#include "results/score_board.h"

#include <QScrollBar>

#include "forms/window_move.h"

#include "state/client.h"
#include "table/main_form.h"

using forms::Image;
using forms::Label;
using forms::ListBox;
using forms::TwipsToPixels;

namespace {

const QColor kNameColour(255, 255, 128);
const QColor kListBack(255, 192, 128);
// The strip at the top of a board that shows its caption and serves as its title bar.
constexpr int kTitleBarHeight = 30;

}  // namespace

void ScoreBoardDeleter::operator()(ScoreBoard* board) const { delete board; }

ResultsWindow::ResultsWindow(const char* background, const QString& caption)
    : mover_(new forms::WindowMove(*this, kTitleBarHeight)) {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  SetCaption(caption);
  // A board is built long before it is shown (the all-hands board when the players are seated), and
  // many a game never shows it: its pictures are decoded when first drawn.
  SetPicture(DesignArt(background));
  SetAlpha(200);
}

// The event is not inspected, so a press of any button starts the drag.
void ResultsWindow::mousePressEvent(QMouseEvent*) { DragWindowByCaption(*this); }

void ResultsWindow::AddCloseButtons(forms::ControlArray<forms::Image>& into, const ClosePicture (&pictures)[2],
                                    double height) {
  for (int k = 0; k < 2; ++k) {
    const ClosePicture& p = pictures[k];
    Image& close = into.Design(k, new Image(this));
    close.SetStretch(true);
    close.Move(TwipsToPixels(p.left), TwipsToPixels(120), TwipsToPixels(p.width), TwipsToPixels(height));
    close.SetMousePointer(forms::PointerCustom);
    close.SetPicture(DesignArt(p.picture), -1);
    // Closing only hides the window, so its content is still there when it is shown again.
    close.Click = [this] { hide(); };
  }
}

void ResultsWindow::StartMove() {
  ++DragsStarted;
  mover_->Start();
}

void DragWindowByCaption(ResultsWindow& window) { window.StartMove(); }

// Adds the picture's offset to the table's position, then half the difference in size: a table at
// x 100, Pic1 at 10 and 800 wide, and a window 640 wide give 100 + 10 + 80 = 190. The window must
// have its final size before the call. Without a table window it stays where it is.
void CentreOverTable(Client& c, QWidget& window) {
  MainForm* f = c.display.form;
  if (!f) return;
  const QRect table = f->geometry();
  const float top = float(table.y()) + float(f->Pic1->Top()) + (float(f->Pic1->Height()) - float(window.height())) / 2;
  const float left = float(table.x()) + float(f->Pic1->Left()) + (float(f->Pic1->Width()) - float(window.width())) / 2;
  window.move(qRound(left), qRound(top));
}

// Red goes into the lowest byte, so (255, 192, 128) becomes 0x0080C0FF; alpha is not kept.
int32_t ColourNumber(const QColor& colour) {
  return int32_t(colour.red()) | int32_t(colour.green()) << 8 | int32_t(colour.blue()) << 16;
}

// The inverse of ColourNumber; the top byte is ignored.
QColor ColourOfNumber(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

ScoreBoard::ScoreBoard(Client&) : ResultsWindow("score_board.gif", QStringLiteral("战绩板")) {
  resize(qRound(TwipsToPixels(9585)), qRound(TwipsToPixels(7200)));
  const double touLeft[4] = {120, 2520, 4920, 7320};
  const double idLeft[4] = {840, 3240, 5640, 8040};
  const double detailLeft[4] = {120, 2520, 4860, 7200};
  const double detailWidth[4] = {2235, 2265, 2295, 2205};
  const double bottomLeft[4] = {120, 2460, 4890, 7290};
  const double bottomWidth[4] = {2175, 2235, 2235, 2175};
  auto twips = [](double v) { return TwipsToPixels(v); };
  for (int k = 0; k < 4; ++k) {
    Image& face = Tou.Design(k, new Image(this));
    face.SetStretch(true);
    face.Move(twips(touLeft[k]), twips(480), twips(675), twips(615));
    Label& name = ID.Design(k, new Label(this));
    name.Move(twips(idLeft[k]), twips(600), twips(570), twips(210));
    name.SetBackStyle(forms::BackTransparent);
    name.SetForeColor(kNameColour);
    name.SetFontName(QStringLiteral("宋体"));
    name.SetFontSize(10.5);
    name.SetFontBold(true);
    name.SetAutoSize(true);
    name.SetCaption(QStringLiteral("玩家%1").arg(k));
  }
  for (int k = 0; k < 8; ++k) {
    ListBox& list = State.Design(k, new ListBox(this));
    // Lists 0..3 are the tall ones and 4..7 the short ones below, so k - 4 gives the column of a
    // bottom list.
    if (k < 4)
      list.Move(twips(detailLeft[k]), twips(1290), twips(detailWidth[k]), twips(4890));
    else
      list.Move(twips(bottomLeft[k - 4]), twips(6330), twips(bottomWidth[k - 4]), twips(750));
    list.SetBackColor(kListBack);
    list.SetFontName(QStringLiteral("宋体"));
    list.SetFontSize(9);
    list.SetFontBold(true);
    list.Click = [this, k] { KeepStep(k); };
    // Scrolling by wheel, keys or code changes the bar without a click, so the bar's own signal is
    // followed too.
    QObject::connect(list.verticalScrollBar(), &QScrollBar::valueChanged, this, [this, k] { KeepStep(k); });
  }
  AddCloseButtons(Image1, {{8970, 285, "score_close_0.gif"}, {9270, 315, "score_close_1.gif"}}, 315);
  auto drag = [this](int, int, double, double) { DragWindowByCaption(*this); };
  for (int k = 0; k < 4; ++k) {
    Tou(k).MouseDown = drag;
    ID(k).MouseDown = drag;
  }
  for (int k = 0; k < 8; ++k) State(k).MouseDown = drag;
}

// A detail list drives the other three, while a bottom list drives the four detail lists and the
// bottom lists before it: k = 2 reaches 0, 1 and 3, and k = 6 reaches 0 to 5.
void ScoreBoard::KeepStep(int k) {
  // Moving the other lists fires their scroll signals, which call KeepStep again; the flag stops
  // those nested calls from driving the lists in turn.
  if (keeping_) return;
  keeping_ = true;
  ListBox& from = State(k);
  const int line = from.ListIndex();
  const int top = from.TopIndex();
  for (int j = 0; j < 4 || j < k; ++j) {
    if (j == k) continue;
    ListBox& to = State(j);
    // The lists differ in length: a line the target does not have leaves it unselected.
    if (line >= 0 && line < to.ListCount())
      to.SetListIndex(line);
    else
      to.setCurrentRow(-1);
    // Set after the selection, since selecting a line can itself scroll the list.
    to.SetTopIndex(top);
  }
  keeping_ = false;
}

ScoreBoard& ScoreWindow(Client& c) {
  if (!c.results.Score) {
    c.results.Score.reset(new ScoreBoard(c));
    // Centred only when made, so later calls leave the board where the player dragged it.
    CentreOverTable(c, *c.results.Score);
  }
  return *c.results.Score;
}
