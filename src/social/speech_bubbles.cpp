/*
 * Shows phrases in picture-shaped windows, at most one per side, held in the client's SpeakBoxes.
 * CreateSpeakBox builds a side's window once, cuts it to its picture and parks it off the table;
 * showMe then moves it into place and starts a timer that drives the whole fade. At the end the
 * window is moved away rather than hidden, ready for the next showMe. CreateSpeakBox must
 * therefore come before SpeakBoxOf is used to reach a new bubble.
 */
#include "social/speech_bubbles.h"

#include <QtDebug>

#include "state/client.h"
#include "table/main_form.h"

namespace {

// The fade is defined in ticks; 16 ms gives the bubble its five seconds on screen.
constexpr int kFadeTickMs = 16;

struct BubblePlace {
  double labelLeft, labelTop;  // inside the window
  double shownLeft, shownTop;  // from the table window
};
// Twips; multiplied by the layout scale.
constexpr std::array<BubblePlace, 4> kPlaces = {{
    {260, 180, 1500, 8550},
    {570, 350, 1050, 3000},
    {450, 620, 6150, 1050},
    {270, 470, 11400, 3000},
}};

const char* const kPictures[4] = {"speak_box_0.gif", "speak_box_1.gif", "speak_box_2.gif", "speak_box_3.gif"};

int Px(double twips, float scale) { return static_cast<int>(forms::TwipsToPixels(twips * scale)); }

QPoint TableOrigin(const Client& c) {
  const MainForm* f = c.display.form;
  return f ? f->pos() : QPoint();
}

// Sides 0 and 1 wait beyond the left edge, sides 2 and 3 at the top, each already at its final
// position along the other axis.
void Park(const Client& c, SpeakBoxForm& w, int side) {
  const float sx = c.display.ScaleX, sy = c.display.ScaleY;
  const QPoint t = TableOrigin(c);
  switch (side) {
    case 0: w.move(-w.width(), t.y() + Px(8550, sy)); break;
    case 1: w.move(-w.width(), t.y() + Px(3000, sy)); break;
    case 2: w.move(t.x() + Px(6150, sx), Px(40, sy) - w.height()); break;
    default: w.move(t.x() + Px(11400, sx), -w.height()); break;
  }
}

}  // namespace

void SpeakBoxDeleter::operator()(SpeakBoxForm* form) const { delete form; }

SpeakBoxForm::SpeakBoxForm(Client& client) : tmrFadeIn(client.clock()), client_(client) {
  SetCaption(QStringLiteral("speakbox"));
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);
  for (int i = 0; i < 4; ++i) imgSpeakBox[static_cast<size_t>(i)] = DesignPicture(kPictures[i]);
  labPhrase = new forms::Label(this);
  labPhrase->setWordWrap(true);
  labPhrase->SetBackStyle(forms::BackTransparent);
  labPhrase->SetFontName(QStringLiteral("宋体"));
  labPhrase->SetFontSize(10.5);
  labPhrase->Move(0, 0, forms::TwipsToPixels(2100), forms::TwipsToPixels(750));
  tmrFadeIn.SetInterval(kFadeTickMs);
  tmrFadeIn.SetTick([this] { tmrFadeIn_Timer(); });
}

// Restarts the fade from zero even in the middle of an earlier one. All the fade values are set
// again because the timer counts perc down as it fades out. The place is worked out from the
// table's current position, so a moved table is followed at the next phrase.
void SpeakBoxForm::showMe(int16_t s, const QString& phrase, int16_t p, int16_t in, int16_t out, int16_t show) {
  if (s >= 0 && s <= 3) {
    const BubblePlace& b = kPlaces[static_cast<size_t>(s)];
    const QPoint t = TableOrigin(client_);
    move(t.x() + Px(b.shownLeft, client_.display.ScaleX), t.y() + Px(b.shownTop, client_.display.ScaleY));
  }
  seat = s;
  perc = p;
  fadeIn = in;
  fadeOut = out;
  showTime = show;
  labPhrase->SetCaption(phrase);
  tmrFadeIn.SetEnabled(true);
  FadeCounter = 0;
}

// One counter times all phases. With 210, 8, 4 and 2000, alpha climbs by 8 to 208 at tick 26 and
// then holds until the counter passes 2210, at tick 277 with 2216. From there perc loses 4 a tick
// and is the alpha. At tick 329 it reaches -2, which SetWindowAlpha refuses, so the window stays
// at alpha 2 and is moved out of sight.
void SpeakBoxForm::tmrFadeIn_Timer() {
  FadeCounter = static_cast<int16_t>(FadeCounter + fadeIn);
  if (FadeCounter < perc) SetWindowAlpha(*this, FadeCounter);
  if (FadeCounter > perc + showTime) {
    perc = static_cast<int16_t>(perc - fadeOut);
    SetWindowAlpha(*this, perc);
    if (perc <= 1) {
      tmrFadeIn.SetEnabled(false);
      labPhrase->SetCaption(QString());
      if (seat == 0 || seat == 1)
        move(-2 * width(), y());
      else
        move(x(), -2 * height());
    }
  }
}

SpeakBoxForm* SpeakBoxOf(Client& c, int16_t side) {
  if (side < 0 || side > 3) return nullptr;
  return c.social.SpeakBoxes[static_cast<size_t>(side)].get();
}

bool ShapeFormToPicture(Client& c, SpeakBoxForm& w, int16_t side, QRgb& transparent) {
  if (side < 0 || side > 3 || SpeakBoxOf(c, side)) return false;
  w.SpeakBoxTag = QStringLiteral("speak") + QString::number(side);
  // RGB32 makes each pixel one QRgb, so the scan lines below can be read directly.
  const QImage picture = w.imgSpeakBox[static_cast<size_t>(side)].convertToFormat(QImage::Format_RGB32);
  w.SetPicture(picture);
  w.hide();
  w.resize(picture.size());
  if (picture.isNull()) return true;
  // Zero asks for the corner colour, so black cannot be requested by the caller. The loops mask
  // the pixels but not this value, so a caller's colour must come without an alpha byte.
  if (static_cast<int>(transparent & 0xFFFFFF) < 1) transparent = picture.pixel(0, 0) & 0xFFFFFF;
  QRegion region;
  for (int y = 0; y < picture.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    int x = 0;
    // Each run of opaque pixels becomes one rectangle a pixel high. With T for transparent, the
    // row T T A A T B adds x 2 to 3 and x 5.
    while (x < picture.width()) {
      while (x < picture.width() && (row[x] & 0xFFFFFF) == transparent) ++x;
      const int start = x;
      while (x < picture.width() && (row[x] & 0xFFFFFF) != transparent) ++x;
      if (x > start) region += QRect(start, y, x - start, 1);
    }
  }
  w.SetRegion(region);
  return true;
}

bool SetWindowAlpha(forms::Window& w, int alpha) {
  if (alpha < 0 || alpha > 255) return false;
  w.SetAlpha(alpha);
  return true;
}

void SetTopmost(forms::Window& w, int16_t onTop) { w.SetTopmost(onTop == -1); }

void CreateSpeakBox(Client& c, int16_t side) {
  if (side < 0 || side > 3) {
    qWarning("CreateSpeakBox: side %d has no bubble", side);
    return;
  }
  auto w = std::make_unique<SpeakBoxForm>(c);
  QRgb transparent = 0;
  // When the side has a bubble already, shaping returns false and the window just built is deleted
  // on return.
  if (!ShapeFormToPicture(c, *w, side, transparent)) return;
  w->labPhrase->SetCaption(QStringLiteral("  "));
  Park(c, *w, side);
  const BubblePlace& b = kPlaces[static_cast<size_t>(side)];
  // The label is placed only here, so it keeps the scale in force when the bubble was made.
  w->labPhrase->Move(Px(b.labelLeft, c.display.ScaleX), Px(b.labelTop, c.display.ScaleY));
  SetTopmost(*w, -1);
  w->show();
  // Stored last, because ShapeFormToPicture refuses a side whose place is taken.
  c.social.SpeakBoxes[static_cast<size_t>(side)].reset(w.release());
}

void CloseSpeechBubbles(Client& c) {
  for (auto& box : c.social.SpeakBoxes) forms::UnloadWindow(box, forms::Deletion::AtOnce);
}

void HideSpeechBubbles(Client& c) {
  for (auto& box : c.social.SpeakBoxes)
    if (box) box->hide();
}

// An interrupted fade is not resumed: the timer stops, and the bubble stays hidden until the next
// phrase calls showMe and show.
void RetopSpeechBubbles(Client& c) {
  for (auto& box : c.social.SpeakBoxes) {
    if (!box) continue;
    box->tmrFadeIn.SetEnabled(false);
    SetWindowAlpha(*box, 0);
    box->hide();
    SetTopmost(*box, -1);
  }
}
