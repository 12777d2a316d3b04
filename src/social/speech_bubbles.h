#pragma once
// The quick-phrase speech bubbles: borderless windows of their own beside each side, shaped like
// their bubble picture, that fade in, stay and fade out by their window alpha.

#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>

#include "forms/controls.h"
#include "forms/window.h"
#include "platform/clock.h"

struct Client;

class SpeakBoxForm : public forms::Window {
 public:
  explicit SpeakBoxForm(Client& client);
  // The four bubble pictures by side; the top-left pixel's colour is the transparent one.
  std::array<QImage, 4> imgSpeakBox;
  forms::Label* labPhrase;
  platform::TimerControl tmrFadeIn;
  QString SpeakBoxTag;  // "speak" & the side

  // showMe's place and fade, in timer ticks.
  void showMe(int16_t seat, const QString& phrase, int16_t perc, int16_t fadeIn, int16_t fadeOut, int16_t showTime);
  void tmrFadeIn_Timer();
  int16_t seat = 0, perc = 0, fadeIn = 0, fadeOut = 0, showTime = 0;
  int16_t FadeCounter = 0;

 private:
  Client& client_;
};

// Makes the window the bubble of side and shapes it to the side's picture: exactly the pixels
// whose colour differs from transparent (below 1: the top-left pixel's, written back). False,
// with nothing changed, when that side's bubble exists already.
bool ShapeFormToPicture(Client& client, SpeakBoxForm& window, int16_t side, QRgb& transparent);
// Constant window alpha 0 (invisible) to 255 (opaque); false, with nothing changed, outside.
bool SetWindowAlpha(forms::Window& window, int alpha);
// -1 puts the window in the topmost group, any other value takes it out; place and size stay.
void SetTopmost(forms::Window& window, int16_t onTop);
// Makes, shapes, parks off the screen and shows the side's bubble the first time.
void CreateSpeakBox(Client& client, int16_t side);
// The side's bubble window, null while it has none.
SpeakBoxForm* SpeakBoxOf(Client& client, int16_t side);

// Closes every bubble window (leaving or resetting the table).
void CloseSpeechBubbles(Client& client);
// Hidden while the table is minimised; after a restore (once a hand has been played) faded out,
// hidden and put on top again.
void HideSpeechBubbles(Client& client);
void RetopSpeechBubbles(Client& client);
