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

struct Client;

// What the two boards share: the background, the translucency, the drag.
class ResultsWindow : public forms::Window {
 public:
  ResultsWindow(const char* background, const QString& caption);
  // Presses that handed the window to the window system's move.
  int DragsStarted = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

// The window system moves the window with the mouse until the button is released.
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
