#pragma once
// The results board Score (战绩板): one column per side of two lists, the detail list
// State(side) and the bottom list State(side + 4), the side's face and name, two close pictures.
// Like the all-hands board it is a borderless picture window at alpha 200, centred over the
// table picture and dragged by a press of any button on almost any of its parts.

#include <QColor>
#include <cstdint>

#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/window.h"
#include "forms/window_move.h"

struct Client;

// What the two boards share: the background, the translucency, the drag.
class ResultsWindow : public forms::Window {
 public:
  ResultsWindow(const char* background, const QString& caption);
  // Presses that started a move of the window.
  int DragsStarted = 0;
  // The move from the press under way: the window follows the pointer until the release.
  void StartMove();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  // One of the two close pictures at the top right, left and width in twips.
  struct ClosePicture {
    double left, width;
    const char* picture;
  };
  // Makes elements 0 and 1 of into the close pictures, 120 twips from the top and height twips
  // high; a click on either hides the board.
  void AddCloseButtons(forms::ControlArray<forms::Image>& into, const ClosePicture (&pictures)[2], double height);

 private:
  forms::WindowMove* mover_;
};

// The window follows the pointer from the press to the release, as by its title bar; it ends with
// its title bar on the screen's available area.
void DragWindowByCaption(ResultsWindow& window);
// Centres the window over the table picture Pic1 of the table window.
void CentreOverTable(Client& client, QWidget& window);

class ScoreBoard final : public ResultsWindow {
 public:
  explicit ScoreBoard(Client& client);
  forms::ControlArray<forms::Image> Tou;
  forms::ControlArray<forms::Label> ID;
  forms::ControlArray<forms::ListBox> State;  // 0-3 detail, 4-7 bottom
  forms::ControlArray<forms::Image> Image1;   // the close pictures

 private:
  // A click or a scroll in list k puts lists 0..k-1 and k+1..3 on its line and its top line.
  void KeepStep(int k);
  bool keeping_ = false;
};

// The board, made (hidden, translucent, centred) on first use.
ScoreBoard& ScoreWindow(Client& client);

// The text colour of a list as the archive and the reward lines give it: 0x00BBGGRR.
int32_t ColourNumber(const QColor& colour);
QColor ColourOfNumber(int32_t bgr);
