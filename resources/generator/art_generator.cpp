// Draws every picture of the client and writes them as GIF files: numbered pictures to gif/<id>.gif,
// named ones to art/<name>.gif, and a contact sheet PNG. Run through the art-generator target.
//
//   art-generator <resources dir> [<contact sheet png>]

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "drawing.h"
#include "gif_writer.h"
#include "table/picture_ids.h"

namespace art {
namespace {

// Paints buttons, dice, portraits, panels and a thirteen-frame animation with QPainter and stores
// them as GIFs. Each drawing function builds its own QImage from sizes, captions and state numbers
// and keeps nothing between calls. DrawAll chooses the sizes and ids and passes the results to
// Output, which writes each file at once, keeps the image and folds the outcome into one flag. The
// animation alone goes straight to its own writer. ContactSheet has to run after DrawAll, because
// it reads the files back from disk, and main turns the flag into the exit status.
QString U(const char* text) { return QString::fromUtf8(text); }

// Lettering, rims and ornaments of many pictures share this gold, so a change here recolours claim
// buttons, badges, the compass hub, the wild panels and the animation together.
const QColor kGold(255, 214, 90);
const QColor kDeepRed(150, 20, 20);

// ---- control buttons ------------------------------------------------------------------------

QImage ControlButton(QSize size, const QString& caption, bool hover) {
  // Here and in the other drawing functions the image is declared before its painter, so the
  // painter is destroyed first: a QPainter must not outlive the image it paints on.
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  const QRectF r(0, 0, size.width(), size.height());
  // The rounding follows the height, so both sizes of a button keep the same shape: 9.3 px on the
  // 55 x 31 button, 7.2 px on the 43 x 24 one.
  const double radius = size.height() * 0.3;
  if (hover) {
    DrawPanel(p, r, radius, QColor(255, 196, 80), QColor(214, 110, 20), QColor(255, 240, 170), 2);
  } else {
    DrawPanel(p, r, radius, QColor(176, 100, 40), QColor(104, 48, 16), QColor(230, 170, 80), 1.5);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The translucent gloss goes on before the caption, so it brightens the panel without veiling
  // the letters.
  p.setBrush(QColor(255, 255, 255, hover ? 90 : 50));
  p.drawRoundedRect(QRectF(3, 2.5, size.width() - 6, size.height() * 0.38), radius * 0.6, radius * 0.6);
  // With the pointer over it the panel turns bright orange, so the letters change to dark red with
  // a pale outline; the normal brown panel has pale letters with a dark outline.
  DrawFittedText(p, r.adjusted(4, 2, -4, -2), caption, Font(kSans, size.height() * 0.55),
                 hover ? QColor(120, 20, 0) : QColor(255, 240, 190), hover ? QColor(255, 250, 220) : QColor(60, 20, 0),
                 1.0);
  return image;
}

// ---- claim buttons --------------------------------------------------------------------------

// state 0 not offered, 1 offered, 2 pressed.
QImage ClaimButton(QSize size, const QString& word, int state) {
  // The state alone picks panel, gloss and letter colours; any value other than 0 and 1 is drawn
  // as pressed.
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  const QRectF r(0, 0, size.width(), size.height());
  // A picture wider than high, such as the 70 x 28 one, holds its word in a row; the others are
  // upright and are sized by their width instead.
  const bool wide = size.width() > size.height();
  const double radius = wide ? 8 : 10;
  if (state == 0) {
    DrawPanel(p, r, radius, QColor(170, 170, 170), QColor(110, 110, 110), QColor(80, 80, 80), 2);
  } else if (state == 1) {
    DrawPanel(p, r, radius, QColor(255, 120, 60), QColor(180, 20, 20), kGold, 2.5);
  } else {
    DrawPanel(p, r, radius, QColor(150, 20, 10), QColor(210, 80, 30), QColor(255, 190, 80), 2.5);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // A pressed button loses most of its gloss, alpha 20 instead of 70, which makes it look sunk.
  p.setBrush(QColor(255, 255, 255, state == 2 ? 20 : 70));
  p.drawRoundedRect(QRectF(4, 3, size.width() - 8, size.height() * 0.35), radius * 0.7, radius * 0.7);
  // The pressed word is lowered: on a 50 x 71 pressed picture its box runs from y 6 to 71, against
  // 4 to 65 on the 50 x 69 pictures, so its middle drops by 4 px.
  const QRectF textRect = r.adjusted(4, 4, -4, state == 2 ? -2 : -4).translated(0, state == 2 ? 2 : 0);
  const QColor fill = state == 0 ? QColor(215, 215, 215) : kGold;
  const QColor outline = state == 0 ? QColor(70, 70, 70) : QColor(90, 0, 0);
  // The limiting side sets the font size: 28 * 0.7 = 19.6 on the wide button, 50 * 0.8 = 40 on the
  // upright ones.
  DrawFittedText(p, textRect, word, Font(kKai, wide ? size.height() * 0.7 : size.width() * 0.8), fill, outline, 1.5);
  return image;
}

// ---- dice -----------------------------------------------------------------------------------

void Pips(QPainter& p, const QRectF& r, int value) {
  // Pips sets no antialiasing of its own and relies on DieBody having turned it on for the same
  // painter.
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  // Pip centres lie 0.27 of the side from the middle. With a radius of 0.095 the outermost pips
  // reach 0.365, well inside the half side of 0.5.
  const double d = s * 0.27;
  std::vector<QPointF> at;
  // The positions are listed outright for each value; everything outside 1 to 5 falls to the
  // six-pip layout.
  switch (value) {
    case 1: at = {c}; break;
    case 2: at = {c + QPointF(-d, -d), c + QPointF(d, d)}; break;
    case 3: at = {c + QPointF(-d, -d), c, c + QPointF(d, d)}; break;
    case 4: at = {c + QPointF(-d, -d), c + QPointF(d, -d), c + QPointF(-d, d), c + QPointF(d, d)}; break;
    case 5: at = {c + QPointF(-d, -d), c + QPointF(d, -d), c, c + QPointF(-d, d), c + QPointF(d, d)}; break;
    default:
      at = {c + QPointF(-d, -d), c + QPointF(d, -d), c + QPointF(-d, 0),
            c + QPointF(d, 0),   c + QPointF(-d, d), c + QPointF(d, d)};
  }
  // One and four are red on Chinese dice.
  const bool red = value == 1 || value == 4;
  // A single pip is drawn larger than the others: on a 50 x 56 face its radius is about 6.2 px,
  // against 3.7 px for the pips of higher values.
  const double radius = value == 1 ? s * 0.16 : s * 0.095;
  p.setPen(Qt::NoPen);
  for (const QPointF& q : at) {
    // The gradient's centre is moved up and left, so each pip looks lit from there. The far rim
    // lies about 1.42 radii from that centre, beyond the gradient's 1.2, and so takes the darkest
    // colour.
    QRadialGradient g(q - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
    g.setColorAt(0, red ? QColor(240, 60, 60) : QColor(70, 70, 90));
    g.setColorAt(1, red ? QColor(150, 0, 0) : QColor(10, 10, 20));
    p.setBrush(g);
    p.drawEllipse(q, radius, radius);
  }
}

// Draws the shadow first and the body over it, so only the strip at the right and bottom stays
// visible. It follows the painter's current transform, so under a rotated painter the shadow turns
// with the die. Antialiasing stays on afterwards for Pips.
void DieBody(QPainter& p, const QRectF& r) {
  p.setRenderHint(QPainter::Antialiasing);
  const double radius = std::min(r.width(), r.height()) * 0.2;
  // Shadow under the die.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawRoundedRect(r.translated(2, 3), radius, radius);
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(205, 200, 190));
  p.setBrush(g);
  p.setPen(QPen(QColor(150, 140, 130), 1));
  p.drawRoundedRect(r, radius, radius);
}

QImage DieFace(QSize size, int value) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  // The 6 px kept from the height and the 4 px kept from both sides leave room for the shadow. For
  // 50 x 56 the side is 46 and the die spans x 1 to 47 and y 2 to 48; the shadow, moved by 2 and
  // 3, ends at 49 and 51.
  const double s = std::min(size.width(), size.height() - 6) - 4;
  const QRectF r((size.width() - s) / 2 - 1, 2, s, s);
  DieBody(p, r);
  // The pips are laid out in a square 8% smaller on each side, which draws them a little toward
  // the middle of the face.
  Pips(p, r.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08), value);
  return image;
}

QImage RollingDie(QSize size, int frame) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // At 0.7 of the shorter side half the diagonal is 0.35 * 1.414 = 0.495 of that side, so the body
  // keeps inside the picture at every angle.
  const double s = std::min(size.width(), size.height()) * 0.7;
  // Motion streaks behind the tumbling die.
  p.setPen(QPen(QColor(255, 255, 255, 110), 2, Qt::SolidLine, Qt::RoundCap));
  // The streaks are drawn before the painter is moved and turned, so they stay near level while
  // the die tumbles, and the die covers their inner ends where they meet.
  for (int i = 0; i < 3; ++i) {
    const double y = size.height() * (0.3 + 0.2 * i);
    p.drawLine(QPointF(1, y), QPointF(size.width() * 0.3, y - 3));
  }
  // The origin has to move to the centre before the rotation; in the other order the die would
  // swing round the picture's corner instead of spinning in place.
  p.translate(size.width() / 2.0, size.height() / 2.0);
  // Each frame turns the die 31 degrees further, from 17 at frame 0 to 296 at frame 9.
  p.rotate(17 + frame * 31);
  const QRectF r(-s / 2, -s / 2, s, s);
  DieBody(p, r);
  // The face shown follows the frame number: frames 0 to 5 show 1 to 6, and frames 6 to 9 show 1
  // to 4 again.
  Pips(p, r.adjusted(s * 0.08, s * 0.08, -s * 0.08, -s * 0.08), frame % 6 + 1);
  return image;
}

// ---- compass --------------------------------------------------------------------------------

// The winds in the order bottom, left, top, right when 北 is at the bottom; each picture turns them.
QImage Compass(int bitNumber) {
  // The order of this ring has to match the order of places below, which also runs bottom, left,
  // top, right.
  const char* kRing[4] = {"北", "東", "南", "西"};
  const int bottomOf[4] = {0, 3, 2, 1};  // bit 0 北, 1 西, 2 南, 3 東 at the bottom
  // Used as an index, so bitNumber must lie in 0 to 3. The result is the ring position of the wind
  // that goes to the bottom.
  const int shift = bottomOf[bitNumber];
  QImage image = NewImage(77, 77);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(38.5, 38.5);
  QRadialGradient g(c, 38);
  g.setColorAt(0, QColor(255, 240, 200));
  g.setColorAt(0.75, QColor(220, 180, 110));
  g.setColorAt(1, QColor(130, 80, 30));
  p.setBrush(g);
  p.setPen(QPen(QColor(90, 50, 10), 2));
  p.drawEllipse(c, 36.5, 36.5);
  p.setPen(QPen(QColor(120, 70, 20), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 24, 24);
  // The needle points to the local seat at the bottom.
  QPainterPath needle;
  needle.moveTo(c + QPointF(0, 20));
  needle.lineTo(c + QPointF(5, 0));
  needle.lineTo(c + QPointF(0, -20));
  needle.lineTo(c + QPointF(-5, 0));
  needle.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  p.drawPath(needle);
  QPainterPath tip;
  tip.moveTo(c + QPointF(0, 20));
  tip.lineTo(c + QPointF(5, 0));
  tip.lineTo(c + QPointF(-5, 0));
  tip.closeSubpath();
  p.setBrush(QColor(200, 20, 20));
  p.drawPath(tip);
  p.setBrush(kGold);
  p.drawEllipse(c, 3, 3);
  // Offsets from the centre to the middle of each letter box. A 20 px box at distance 27 reaches
  // 37 px out, just inside the 38.5 px half width of the picture.
  const QPointF places[4] = {{0, 27}, {-27, 0}, {0, -27}, {27, 0}};
  for (int i = 0; i < 4; ++i) {
    // Turns the ring instead of the drawing, so the letters stay upright. For bit 1 the shift is
    // 3: the bottom gets entry 3, 西, the left entry 0, 北, the top 東 and the right 南.
    const QString wind = U(kRing[(i + shift) % 4]);
    const QRectF box(c + places[i] - QPointF(10, 10), QSizeF(20, 20));
    // Slot 0 is the bottom, the local seat, so its wind is the red one in every picture.
    DrawText(p, box, wind, Font(kSerif, 15, QFont::Black), i == 0 ? QColor(200, 0, 0) : QColor(40, 25, 10));
  }
  return image;
}

// ---- dialog buttons -------------------------------------------------------------------------

QImage DialogButton(QSize size, const QString& caption, bool hover) {
  // The same drawing serves the normal and the pointer-over picture of a dialog button; only the
  // panel colours and the rim width differ, so the caption does not move when one replaces the
  // other.
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  const QRectF r(0, 0, size.width(), size.height());
  if (hover)
    DrawPanel(p, r, 6, QColor(120, 220, 120), QColor(20, 130, 40), QColor(230, 255, 200), 2);
  else
    DrawPanel(p, r, 6, QColor(70, 170, 80), QColor(10, 90, 30), QColor(170, 230, 150), 1.5);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The gloss covers the top 40% and is painted before the caption, so that the white letters keep
  // their dark green outline.
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawRoundedRect(QRectF(3, 2, size.width() - 6, size.height() * 0.4), 4, 4);
  DrawFittedText(p, r.adjusted(4, 2, -4, -2), caption, Font(kSans, size.height() * 0.6), Qt::white,
                 QColor(0, 60, 10), 1.0);
  return image;
}

// ---- claim words ----------------------------------------------------------------------------

// A word for the bubble image, which stretches it to 49 x 49: glyphs are drawn widened so that they
// are not squeezed too thin there.
QImage ClaimWord(QSize size, const QString& word, QColor colour) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  // Half the stretch is taken back (in the logarithm), so that long words stay readable here too.
  const double widen = std::sqrt(double(size.width()) / size.height());
  p.scale(widen, 1.0);
  // The rectangle is measured in widened units, so the width is divided by the factor: 84 / 1.76 -
  // 2 leaves about 45.6 units, which cover the picture again once scaled. Without the division a
  // long word would run off the right edge.
  const QRectF r(1, 1, size.width() / widen - 2, size.height() - 2);
  DrawFittedText(p, r, word, Font(kKai, size.height() * 0.9), colour, QColor(255, 236, 140), 2.0);
  return image;
}

// ---- portraits ------------------------------------------------------------------------------

QImage Portrait(QSize size, bool female, int n) {
  // Everything is derived from the size, the sex and n, so the same arguments give the same face.
  // Parts are painted from back to front: hair behind, clothes, neck, head, hair on top, then the
  // features. Changing that order hides parts.
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor backs[10] = {{120, 170, 220}, {150, 200, 140}, {230, 190, 120}, {200, 150, 200}, {140, 200, 200},
                            {230, 160, 150}, {180, 180, 230}, {210, 210, 140}, {160, 210, 170}, {220, 180, 200}};
  const QColor skins[4] = {{250, 220, 190}, {240, 205, 170}, {225, 185, 150}, {250, 228, 205}};
  const QColor hairs[5] = {{30, 25, 25}, {70, 45, 30}, {110, 70, 40}, {20, 20, 40}, {140, 100, 60}};
  const QColor clothes[6] = {{200, 40, 40}, {40, 90, 170}, {40, 140, 80}, {150, 60, 150}, {220, 140, 30}, {60, 60, 70}};
  const double w = size.width(), h = size.height();
  QLinearGradient bg(0, 0, 0, h);
  bg.setColorAt(0, backs[n % 10].lighter(120));
  bg.setColorAt(1, backs[n % 10].darker(110));
  p.fillRect(QRectF(0, 0, w, h), bg);
  // Different multipliers keep skin, hair and clothes from changing in step, and adding female
  // gives the man and woman of the same n different looks. For n = 5 the man takes skin 3, hair 0
  // and clothes 5, the woman skin 0, hair 1 and clothes 2; only the background is the same.
  const QColor skin = skins[(n * 3 + female) % 4], hair = hairs[(n * 2 + female) % 5],
               cloth = clothes[(n + 3 * female) % 6];
  const QPointF c(w / 2, h * 0.44);
  // The face's width and height are the units for nearly all the offsets below, so a portrait of
  // another size keeps its proportions. At 85 x 90 they are 35.7 and 41.4 px.
  const double fw = w * 0.42, fh = h * 0.46;
  // Long hair behind a woman's head.
  p.setPen(Qt::NoPen);
  if (female) {
    p.setBrush(hair);
    // Women with an odd n get the longer hair, 1.25 face heights instead of 1.05. It is drawn
    // before the shoulders, so the clothes cover its lower end.
    p.drawRoundedRect(QRectF(c.x() - fw * 0.68, c.y() - fh * 0.55, fw * 1.36, fh * (n % 2 ? 1.25 : 1.05)), fw * 0.5,
                      fw * 0.5);
  }
  // Shoulders and clothes.
  p.setBrush(cloth);
  p.drawRoundedRect(QRectF(w * 0.12, h * 0.76, w * 0.76, h * 0.4), w * 0.25, w * 0.2);
  // The neck is a shade darker than the face, so the chin stands out against it once the head is
  // painted over its upper part.
  p.setBrush(skin.darker(105));
  p.drawRect(QRectF(c.x() - fw * 0.16, c.y() + fh * 0.35, fw * 0.32, fh * 0.3));
  // Of the men 0 to 9 this picks 0, 3, 6 and 9; the glasses further down pick 2 and 6, so number 6
  // wears both.
  if (!female && n % 3 == 0) {  // a collar and tie
    p.setBrush(Qt::white);
    QPainterPath collar;
    collar.moveTo(c.x() - fw * 0.3, h * 0.77);
    collar.lineTo(c.x(), h * 0.86);
    collar.lineTo(c.x() + fw * 0.3, h * 0.77);
    collar.closeSubpath();
    p.drawPath(collar);
    p.setBrush(QColor(150, 20, 30));
    p.drawRect(QRectF(c.x() - 2, h * 0.82, 4, h * 0.18));
  }
  // Head.
  p.setBrush(skin);
  p.drawEllipse(QRectF(c.x() - fw / 2, c.y() - fh / 2, fw, fh));
  p.drawEllipse(QRectF(c.x() - fw * 0.58, c.y() - fh * 0.06, fw * 0.16, fh * 0.22));  // ears
  p.drawEllipse(QRectF(c.x() + fw * 0.42, c.y() - fh * 0.06, fw * 0.16, fh * 0.22));
  // Hair on top.
  p.setBrush(hair);
  QPainterPath top;
  top.moveTo(c.x() - fw * 0.54, c.y() - fh * 0.02);
  // The first curve arches over the skull from the left temple to the right one, and the second
  // comes back along the forehead to the starting point, so the two enclose the hair without an
  // explicit close.
  top.cubicTo(c.x() - fw * 0.6, c.y() - fh * 0.75, c.x() + fw * 0.6, c.y() - fh * 0.75, c.x() + fw * 0.54,
              c.y() - fh * 0.02);
  // A larger value pulls the right part of the hairline up and bares more forehead. Men alternate
  // between 0.28 for odd n and 0.18 for even n; women all use 0.2.
  const double fringe = female ? 0.2 : (n % 2 ? 0.28 : 0.18);
  top.cubicTo(c.x() + fw * 0.3, c.y() - fh * fringe, c.x() - fw * 0.1, c.y() - fh * 0.12, c.x() - fw * 0.54,
              c.y() - fh * 0.02);
  p.drawPath(top);
  // Of the women 0 to 9 this picks 1, 4 and 7.
  if (female && n % 3 == 1) {  // a hair bun
    p.drawEllipse(QRectF(c.x() - fw * 0.2, c.y() - fh * 0.78, fw * 0.4, fh * 0.3));
  }
  if (female) {  // a flower or a ribbon in the hair
    p.setBrush(n % 2 ? QColor(240, 80, 120) : QColor(250, 200, 40));
    p.drawEllipse(QRectF(c.x() + fw * 0.22, c.y() - fh * 0.45, fw * 0.2, fw * 0.2));
  }
  // Eyes, brows, nose, mouth, cheeks.
  const double ey = c.y() + fh * 0.02, ex = fw * 0.2;
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c.x() - ex, ey), fw * 0.09, fh * 0.065);
  p.drawEllipse(QPointF(c.x() + ex, ey), fw * 0.09, fh * 0.065);
  p.setBrush(QColor(40, 30, 30));
  p.drawEllipse(QPointF(c.x() - ex, ey), fw * 0.05, fh * 0.055);
  p.drawEllipse(QPointF(c.x() + ex, ey), fw * 0.05, fh * 0.055);
  p.setPen(QPen(hair.darker(120), female ? 1.2 : 2.0, Qt::SolidLine, Qt::RoundCap));
  // The inner ends of both brows lie a little higher than the outer ones, by 0.02 of the face
  // height; the two lines mirror each other about the centre.
  p.drawLine(QPointF(c.x() - ex - fw * 0.1, ey - fh * 0.12), QPointF(c.x() - ex + fw * 0.08, ey - fh * 0.14));
  p.drawLine(QPointF(c.x() + ex - fw * 0.08, ey - fh * 0.14), QPointF(c.x() + ex + fw * 0.1, ey - fh * 0.12));
  p.setPen(QPen(skin.darker(135), 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c.x(), ey + fh * 0.06), QPointF(c.x() - fw * 0.03, ey + fh * 0.16));
  p.setPen(QPen(female ? QColor(200, 50, 70) : QColor(150, 60, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Three mouth depths in turn: 0.08, 0.10 and 0.12 for n % 3 of 0, 1 and 2. The arc's box is
  // twice that high, because only its lower part is drawn.
  const double smile = 0.08 + 0.02 * (n % 3);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. Starting
  // at 200 and sweeping 140 ends at 340, the underside of the ellipse, which makes a smile.
  p.drawArc(QRectF(c.x() - fw * 0.14, ey + fh * 0.14, fw * 0.28, fh * smile * 2), 200 * 16, 140 * 16);
  if (female) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 130, 140, 90));
    p.drawEllipse(QPointF(c.x() - fw * 0.3, ey + fh * 0.14), fw * 0.08, fh * 0.05);
    p.drawEllipse(QPointF(c.x() + fw * 0.3, ey + fh * 0.14), fw * 0.08, fh * 0.05);
  }
  if (!female && n % 4 == 2) {  // glasses
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c.x() - ex, ey), fw * 0.14, fh * 0.1);
    p.drawEllipse(QPointF(c.x() + ex, ey), fw * 0.14, fh * 0.1);
    p.drawLine(QPointF(c.x() - ex + fw * 0.14, ey), QPointF(c.x() + ex - fw * 0.14, ey));
  }
  // The frame comes last, so that it covers whatever shoulders and hair reach the edge. A 2 px pen
  // on a rectangle 1 px in fills just the outer two pixels.
  p.setPen(QPen(QColor(60, 40, 20), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1, 1, w - 2, h - 2));
  return image;
}

// ---- wild-run animation -----------------------------------------------------------------------

void Sparkle(QPainter& p, QPointF c, double r, QColor colour) {
  // Eight points 45 degrees apart, beginning straight up: even ones lie at the full radius, odd
  // ones at 0.28 of it, which gives four long rays. With r = 10 the first point is 10 px above the
  // centre and the next 2.8 px out toward the upper right.
  QPainterPath star;
  for (int i = 0; i < 8; ++i) {
    const double a = M_PI / 4 * i - M_PI / 2;
    const double len = i % 2 ? r * 0.28 : r;
    const QPointF q = c + QPointF(std::cos(a) * len, std::sin(a) * len);
    if (i == 0) star.moveTo(q);
    else star.lineTo(q);
  }
  star.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(star);
  // A small white core on top makes the star look as if it glowed.
  p.setBrush(Qt::white);
  p.drawEllipse(c, r * 0.15, r * 0.15);
}

// The whole picture as it stands after each frame; frames are cut from these.
QImage WildRunBase() {
  QImage image = NewImage(150, 143);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(75, 71.5);
  // The last stop is fully transparent, but the ellipse ends 66 px out at the sides, 0.94 of the
  // gradient's radius, so the glow is cut while its alpha is still about 73 of 255.
  QRadialGradient glow(c, 70);
  glow.setColorAt(0, QColor(255, 250, 200, 255));
  glow.setColorAt(0.55, QColor(255, 190, 40, 255));
  glow.setColorAt(0.8, QColor(230, 80, 10, 255));
  glow.setColorAt(1, QColor(230, 80, 10, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(c, 66, 64);
  p.setBrush(QColor(170, 20, 20));
  p.setPen(QPen(kGold, 3));
  p.drawEllipse(c, 46, 44);
  DrawText(p, QRectF(29, 30, 92, 62), U("连"), Font(kKai, 60), kGold, QColor(90, 0, 0), 2.5);
  DrawText(p, QRectF(35, 88, 80, 24), U("Wex"), Font(kSerif, 20, QFont::Black), Qt::white, QColor(120, 0, 0), 2);
  return image;
}

// The copy has its own pixels, so painting on the source later does not change a cut already made.
QImage Cut(const QImage& source, const QRect& r) { return source.copy(r); }

// Builds the animation as a full first picture followed by partial ones that lie on top of what is
// already shown. Each entry holds the pixels, their top left corner in the 150 x 143 picture, and
// two numbers for the writer. The order matters, since later frames rely on what earlier ones left
// standing.
std::vector<GifFrame> WildRunFrames() {
  std::vector<GifFrame> frames;
  const QImage base = WildRunBase();
  frames.push_back({base, {0, 0}, 100, 1});
  // Sparkles appear round the plaque, each frame adding its own strip.
  struct Burst {
    QRect rect;
    std::vector<std::pair<QPointF, double>> stars;
    QColor colour;
  };
  const QColor gold = kGold, white(255, 255, 230);
  // Rectangles and star centres are both in coordinates of the whole picture, and a star has to
  // fit its rectangle or it is clipped. The first one, at (18, 30) with radius 14, covers x 4 to
  // 32 and y 16 to 44 inside x 4 to 42 and y 10 to 80.
  const std::vector<Burst> bursts = {
      {{4, 10, 38, 70}, {{{18, 30}, 14}, {{28, 62}, 9}}, gold},
      {{76, 0, 74, 60}, {{{120, 18}, 16}, {{96, 40}, 8}}, white},
      {{0, 83, 74, 60}, {{{22, 118}, 15}, {{52, 132}, 8}}, gold},
      {{76, 83, 74, 60}, {{{126, 110}, 15}, {{100, 132}, 9}}, white},
  };
  for (const Burst& burst : bursts) {
    QImage frame = NewImage(burst.rect.width(), burst.rect.height());
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves whole-picture coordinates into the small frame: with the corner at (4, 10), the star
    // at (18, 30) is painted at (14, 20).
    p.translate(-burst.rect.topLeft());
    for (const auto& [at, r] : burst.stars) Sparkle(p, at, r, burst.colour);
    frames.push_back({frame, burst.rect.topLeft(), 50, 1});
  }
  // Frame 6: a white flash over the middle, cleared after it is shown.
  {
    const QRect rect(38, 21, 74, 100);
    QImage frame = NewImage(rect.width(), rect.height());
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    // These coordinates are local to the frame: (37, 50) is (75, 71) in the whole picture, the
    // middle of the plaque. The gradient is fully transparent from 40 px on, so the flash is at
    // most 80 px high although the ellipse is 100.
    QRadialGradient flash(QPointF(37, 50), 40);
    flash.setColorAt(0, QColor(255, 255, 255, 255));
    flash.setColorAt(0.7, QColor(255, 240, 160, 255));
    flash.setColorAt(1, QColor(255, 240, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(flash);
    p.drawEllipse(QPointF(37, 50), 37, 50);
    // The final 2, where the other frames have 1, has the flash area cleared afterwards, which
    // takes that part of the plaque away too.
    frames.push_back({frame, rect.topLeft(), 50, 2});
  }
  // Frame 7 puts the middle of the plaque back, brighter.
  {
    // This rectangle has to cover the flash's whole area, since that was cleared: x 38 to 112 is
    // the same, and y 0 to 143 contains 21 to 121.
    const QRect rect(38, 0, 74, 143);
    // Works on a copy, which takes the untouched plaque without the sparkles of the earlier
    // frames.
    QImage bright = base.copy();
    {
      // The inner block ends the painter before Cut reads the image. The character is drawn in the
      // same box and font as in WildRunBase, so the brighter one lies exactly over the old.
      QPainter p(&bright);
      DrawText(p, QRectF(29, 30, 92, 62), U("连"), Font(kKai, 60), QColor(255, 250, 200), QColor(140, 0, 0), 2.5);
    }
    frames.push_back({Cut(bright, rect), rect.topLeft(), 50, 1});
  }
  // Frames 8 to 13: more sparkles circling, the last showing the doubling sign.
  const std::vector<std::pair<QRect, QPointF>> later = {
      {{0, 0, 74, 48}, {30, 20}},   {{76, 48, 74, 48}, {132, 70}}, {{0, 48, 74, 48}, {14, 70}},
      {{76, 95, 74, 48}, {112, 124}}, {{0, 95, 74, 48}, {40, 128}}};
  for (const auto& [rect, at] : later) {
    QImage frame = NewImage(rect.width(), rect.height());
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-rect.topLeft());
    // The colour alternates with the number of frames collected so far. There are 7 when the loop
    // starts, so the five stars come out white, gold, white, gold, white; adding a frame before
    // this loop swaps them.
    Sparkle(p, at, 13, frames.size() % 2 ? white : gold);
    frames.push_back({frame, rect.topLeft(), 50, 1});
  }
  {
    // The doubling sign has its own frame in the upper right quarter; its text box, x 100 to 148
    // and y 4 to 40, lies inside the frame's x 76 to 150 and y 0 to 48.
    const QRect rect(76, 0, 74, 48);
    QImage frame = NewImage(rect.width(), rect.height());
    QPainter p(&frame);
    p.translate(-rect.topLeft());
    DrawText(p, QRectF(100, 4, 48, 36), U("×2"), Font(kSerif, 26, QFont::Black), kGold, QColor(120, 0, 0), 2);
    frames.push_back({frame, rect.topLeft(), 80, 1});
  }
  return frames;
}

// Has the size of the animation, 150 x 143, so the two can be laid on each other. The outer rim's
// 3 px pen is centred 1.5 px in and therefore ends exactly at the picture's edge.
QImage WildRunBackdrop() {
  QImage image = NewImage(150, 143, QColor(0, 0, 0, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(75, 71.5), 75);
  g.setColorAt(0, QColor(120, 10, 10));
  g.setColorAt(0.85, QColor(60, 0, 0));
  g.setColorAt(1, QColor(20, 0, 0));
  p.setBrush(g);
  p.setPen(QPen(QColor(220, 170, 60), 3));
  p.drawRoundedRect(QRectF(1.5, 1.5, 147, 140), 18, 18);
  p.setPen(QPen(QColor(220, 170, 60, 120), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(7.5, 7.5, 135, 128), 13, 13);
  return image;
}

// ---- table pictures and panels -----------------------------------------------------------------

QImage Table(QSize size) {
  // The table is always painted at 1024 x 768, whatever size is asked for, so that all coordinates
  // below hold for one layout only; other sizes are scaled from it at the end.
  const int w = 1024, h = 768;
  QImage image = NewImage(w, h, QColor(0, 128, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Felt: a soft light in the middle and a faint weave.
  QRadialGradient felt(QPointF(w / 2.0, h * 0.45), w * 0.7);
  felt.setColorAt(0, QColor(30, 140, 70));
  felt.setColorAt(1, QColor(10, 80, 40));
  p.fillRect(0, 0, w, h, felt);
  // A fixed seed makes the weave repeat from run to run, so rebuilding the pictures does not
  // change the table by chance.
  QRandomGenerator random(20240517);
  for (int i = 0; i < 9000; ++i) {
    const int x = random.bounded(w), y = random.bounded(h);
    // The strokes are black, red, green or yellow, with an alpha of 10 to 19 of 255, so that
    // thousands of them add grain without being seen one by one.
    p.setPen(QColor(random.bounded(2) ? 255 : 0, random.bounded(2) ? 255 : 0, 0, 10 + random.bounded(10)));
    p.drawLine(x, y, x + 2, y + 1);
  }
  // A wooden rim round the felt.
  const double rim = 10;
  p.setBrush(Qt::NoBrush);
  // Ten nested one-pixel rectangles make the rim, brightest in the middle so that it looks
  // rounded: the shade goes from 70 at i = 0 to 130 at i = 5 and back to 82 at i = 9.
  for (int i = 0; i < rim; ++i) {
    const int shade = 70 + 12 * (i < rim / 2 ? i : rim - i);
    p.setPen(QPen(QColor(shade + 50, shade, shade / 3), 1));
    // The half-pixel offset puts the 1 px pen squarely on a row of pixels; with antialiasing on,
    // whole coordinates would smear each line over two.
    p.drawRect(QRectF(i + 0.5, i + 0.5, w - 2 * i - 1, h - 2 * i - 1));
  }
  p.setPen(QPen(QColor(230, 190, 90, 160), 1.5));
  p.drawRoundedRect(QRectF(rim + 6, rim + 6, w - 2 * rim - 12, h - 2 * rim - 12), 12, 12);
  // An emblem in the middle of the table, under the discards.
  p.setPen(QPen(QColor(255, 255, 255, 22), 3));
  // The ellipse and the text box share the centre (500, 345.6); moving one means moving the other.
  p.drawEllipse(QPointF(w / 2.0 - 12, h * 0.45), 130, 100);
  DrawText(p, QRectF(w / 2.0 - 112, h * 0.45 - 60, 200, 120), U("麻將"), Font(kKai, 80), QColor(255, 255, 255, 20));
  // The control bar at the foot of the table.
  QLinearGradient bar(0, 688, 0, h);
  bar.setColorAt(0, QColor(70, 40, 20));
  bar.setColorAt(1, QColor(40, 20, 10));
  p.setPen(QPen(QColor(200, 150, 70), 2));
  p.setBrush(bar);
  // The bar starts at 688 and is 82 high, so it ends at 770, 2 px below the picture, and its lower
  // edge is cut off.
  p.drawRoundedRect(QRectF(300, 688, 716, 82), 10, 10);
  p.end();
  // 800 x 600 has the same 4:3 shape, so ignoring the aspect ratio distorts nothing there; a size
  // of another shape would be squeezed.
  if (size.width() == w) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The common ground of dialogs, cards and boards. The default colours are the tan and orange look;
// callers with pale text pass darker ones. An empty title leaves out the strip, for callers that
// draw their own heading or need none.
QImage Panel(QSize size, const QString& title, QColor top = QColor(250, 225, 175),
             QColor bottom = QColor(225, 180, 120), QColor border = QColor(220, 110, 20)) {
  QImage image = NewImage(size.width(), size.height(), border);
  QPainter p(&image);
  const QRectF r(0, 0, size.width(), size.height());
  // Fills the whole rectangle, so the corners outside the rounded panel show the dark border
  // colour and the picture is opaque.
  p.fillRect(r, border.darker(130));
  DrawPanel(p, r.adjusted(1, 1, -1, -1), 6, top, bottom, border, 3);
  if (!title.isEmpty()) {
    // The strip takes a tenth of the height within 16 to 30 px: 18 for a 180 px dialog, 30 for a
    // 330 px window and 16 for the 80 px notice.
    const double th = std::clamp(size.height() * 0.1, 16.0, 30.0);
    DrawPanel(p, QRectF(4, 4, size.width() - 8, th), 4, border.lighter(120), border.darker(120), border.darker(150), 1);
    DrawFittedText(p, QRectF(4, 4, size.width() - 8, th), title, Font(kSans, th * 0.72), Qt::white,
                   border.darker(200), 1);
  }
  return image;
}

// The chat and quick-phrase windows: their list starts 16 px down, so the title strip keeps to the
// window's top 15 px (its title label).
QImage ListWindow(QSize size, const QString& title) {
  const QColor border(220, 110, 20);
  // The title is left empty on purpose: Panel's own strip would start at y 4 and be 18 px high,
  // ending at about 22, over the first lines of the list.
  QImage image = Panel(size, QString(), QColor(250, 225, 175), QColor(225, 180, 120), border);
  QPainter p(&image);
  const QRectF strip(4, 1.5, size.width() - 8, 13.5);
  DrawPanel(p, strip, 4, border.lighter(120), border.darker(120), border.darker(150), 1);
  DrawFittedText(p, strip.adjusted(0, 0.5, 0, -0.5), title, Font(kSans, 12), Qt::white, border.darker(200), 1);
  return image;
}

// The two flags are independent: pizi chooses the wider layout with two slots and the extra word,
// run only changes the ground colours and the heading.
QImage WildPanel(QSize size, bool pizi, bool run) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  // The plain panel stands 2 px past the right edge of the 800 x 600 table: its right columns stay
  // clear, so its rim shows whole there.
  const QRectF r(0, 0, pizi ? size.width() : size.width() - 3, size.height());
  if (run)
    DrawPanel(p, r, 8, QColor(220, 60, 30), QColor(120, 10, 10), kGold, 3);
  else
    DrawPanel(p, r, 8, QColor(90, 60, 140), QColor(40, 20, 80), kGold, 3);
  DrawFittedText(p, QRectF(4, 6, r.width() - 8, 24), run ? U("连Wexal") : U("Wexal"), Font(kSerif, 18, QFont::Black),
                 kGold, QColor(40, 0, 0), 1.5);
  if (pizi) {
    DrawFittedText(p, QRectF(size.width() / 2.0, 30, size.width() / 2.0 - 6, 22), U("皮子"), Font(kSans, 16), Qt::white,
                   QColor(0, 0, 0), 1);
  }
  // Slots where the wild (and pizi) tile lies on the stretched panel.
  p.setPen(QPen(QColor(255, 230, 150, 160), 1.5));
  p.setBrush(QColor(0, 0, 0, 60));
  // The slots are fixed pixel positions, not fractions of the size. The second one ends at x 126,
  // so the pizi layout needs a picture of about the 144 px it is given.
  if (pizi) {
    p.drawRoundedRect(QRectF(16, 55, 48, 62), 4, 4);
    p.drawRoundedRect(QRectF(78, 55, 48, 62), 4, 4);
  } else {
    p.drawRoundedRect(QRectF(17, 56, 40, 62), 4, 4);
  }
  return image;
}

QImage Countdown() {
  QImage image = NewImage(81, 38);
  QPainter p(&image);
  DrawPanel(p, QRectF(0, 0, 81, 38), 8, QColor(60, 60, 80), QColor(20, 20, 30), QColor(200, 200, 220), 2);
  p.setRenderHint(QPainter::Antialiasing);
  // An alarm clock on the left; the number stands in the box on the right.
  p.setBrush(QColor(250, 250, 240));
  p.setPen(QPen(QColor(200, 30, 30), 2.5));
  p.drawEllipse(QPointF(22, 20), 12, 12);
  p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(22, 20), QPointF(22, 12));
  p.drawLine(QPointF(22, 20), QPointF(28, 22));
  p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 8), QPointF(15, 5));
  p.drawLine(QPointF(32, 8), QPointF(29, 5));
  // The box is painted empty. It covers x 45 to 75 and y 4 to 34, so moving it means moving the
  // number that is shown on it as well.
  p.setPen(QPen(QColor(120, 220, 120), 1));
  p.setBrush(QColor(0, 0, 0));
  p.drawRoundedRect(QRectF(45, 4, 30, 30), 4, 4);
  return image;
}

QImage ReadyMark() {
  QImage image = NewImage(142, 158);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(60, 60), 80);
  g.setColorAt(0, QColor(120, 230, 110));
  g.setColorAt(1, QColor(20, 120, 40));
  p.setBrush(g);
  p.setPen(QPen(kGold, 6));
  p.drawEllipse(QRectF(6, 6, 130, 130));
  // A check mark and the word below.
  QPainterPath check;
  check.moveTo(36, 70);
  check.lineTo(62, 98);
  check.lineTo(108, 42);
  p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(check);
  // The word's panel comes last, because it overlaps the lower part of the circle. At x 22 with a
  // width of 98 it is centred on 71, the middle of the picture.
  DrawPanel(p, QRectF(22, 118, 98, 38), 10, QColor(230, 50, 40), QColor(150, 10, 10), kGold, 3);
  DrawText(p, QRectF(22, 118, 98, 38), U("准备"), Font(kSans, 26), kGold, QColor(90, 0, 0), 1.5);
  return image;
}

// The letters' outline is taken from the bottom colour, so a button in new colours needs no third
// shade.
QImage SmallButton(QSize size, const QString& caption, QColor top, QColor bottom) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  const QRectF r(0, 0, size.width(), size.height());
  DrawPanel(p, r, 6, top, bottom, kGold, 1.5);
  DrawFittedText(p, r.adjusted(3, 2, -3, -2), caption, Font(kSans, size.height() * 0.55), Qt::white, bottom.darker(200), 1);
  return image;
}

QImage Badge(const QString& word) {
  QImage image = NewImage(80, 29);
  QPainter p(&image);
  // The factor's label starts at x 52 (44.5 on the small table) and may hold two digits: the word
  // keeps left of it and the ends are rounded little, so the digits stand on the plain ground.
  DrawPanel(p, QRectF(0, 0, 80, 29), 7, QColor(160, 30, 30), QColor(90, 10, 10), kGold, 2);
  // The box ends at 3 + 40 = 43, just short of the 44.5 where the factor can begin.
  DrawFittedText(p, QRectF(3, 2, 40, 25), word, Font(kSans, 15), kGold, QColor(50, 0, 0), 1);
  return image;
}

QImage Notice() {
  QImage image = Panel({82, 80}, U("公告"), QColor(255, 245, 215), QColor(235, 210, 160), QColor(200, 110, 30));
  QPainter p(&image);
  p.setPen(QPen(QColor(190, 150, 100), 1));
  // Draws five writing lines, at y 34, 43, 52, 61 and 70, all below the title strip, which ends at
  // 20.
  for (int y = 34; y < 76; y += 9) p.drawLine(10, y, 72, y);
  return image;
}

// Sides 1 and 2 point left and up, and any other value points right.
QImage Bubble(int side) {
  QImage image = NewImage(81, 81);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath body;
  body.addRoundedRect(QRectF(8, 12, 66, 64), 20, 20);
  QPainterPath tail;
  if (side == 1) {  // toward the left seat
    // The tail's base lies 4 px inside the body, whose edge is at x 8, and between the rounded
    // corners, so the two shapes truly overlap.
    tail.moveTo(12, 38), tail.lineTo(1, 30), tail.lineTo(12, 52);
  } else if (side == 2) {  // toward the top seat
    tail.moveTo(30, 14), tail.lineTo(22, 1), tail.lineTo(46, 14);
  } else {  // toward the right seat
    tail.moveTo(70, 38), tail.lineTo(80, 30), tail.lineTo(70, 52);
  }
  // Uniting the shapes gives one outline; drawn separately, the body's border would run across the
  // base of the tail. The open tail path counts as closed here.
  body = body.united(tail);
  p.setBrush(QColor(255, 255, 250));
  p.setPen(QPen(QColor(80, 80, 80), 2));
  p.drawPath(body);
  return image;
}

QImage Ribbon(QSize size) {
  // The dark red caption runs nearly its whole width from 6 px below its top: a pale band between
  // two red edges.
  const double w = size.width(), h = size.height();
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, QColor(255, 250, 232));
  g.setColorAt(1, QColor(245, 228, 190));
  p.fillRect(QRectF(0, 0, w, h), g);
  const QColor red(190, 30, 20);
  // On the 35 px ribbon the red and gold edges fill y 0 to 4 and 31 to 35, which leaves 27 px of
  // pale band for the caption.
  p.fillRect(QRectF(0, 0, w, 3), red);
  p.fillRect(QRectF(0, 3, w, 1), kGold);
  p.fillRect(QRectF(0, h - 4, w, 1), kGold);
  p.fillRect(QRectF(0, h - 3, w, 3), red);
  return image;
}

QImage Dealer() {
  QImage image = NewImage(71, 25);
  QPainter p(&image);
  DrawPanel(p, QRectF(0, 0, 71, 25), 10, QColor(240, 190, 60), QColor(190, 110, 20), QColor(120, 60, 10), 2);
  DrawFittedText(p, QRectF(3, 2, 38, 21), U("庄家"), Font(kSans, 15), QColor(140, 0, 0), QColor(255, 240, 200), 1);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(110, 30, 10));
  p.setPen(Qt::NoPen);
  // The disc starts at x 43, 2 px after the box of the word ends at 41, so the wind drawn on it
  // cannot touch the letters.
  p.drawEllipse(QRectF(43, 1.5, 23, 22));  // the dealer's wind stands here
  return image;
}

QImage Location() {
  QImage image = NewImage(394, 39);
  QPainter p(&image);
  // A radius of 19 is almost half the height of 39, so both ends come out as near half circles.
  DrawPanel(p, QRectF(0, 0, 394, 39), 19, QColor(20, 40, 30), QColor(5, 20, 10), QColor(200, 160, 80), 2);
  return image;
}

// The window frame skin: 3 x 3 grid of columns 8 | 30 | 8 and rows 20 | 192 | 8 pixels.
QImage FrameSkin() {
  // The columns add up to 46 and the rows to 220. Every rectangle below keeps to these cell
  // borders; one that crossed them would put part of one cell's pattern into its neighbour.
  QImage image = NewImage(46, 220);
  QPainter p(&image);
  QLinearGradient title(0, 0, 0, 20);
  title.setColorAt(0, QColor(170, 60, 30));
  title.setColorAt(1, QColor(90, 20, 10));
  p.fillRect(QRectF(0, 0, 46, 20), title);
  QLinearGradient side(0, 0, 8, 0);
  side.setColorAt(0, QColor(120, 40, 15));
  side.setColorAt(1, QColor(70, 20, 5));
  // The side strips run down to y 220, so they also fill both bottom corners, and the bottom strip
  // only covers x 8 to 38.
  p.fillRect(QRectF(0, 20, 8, 200), side);
  // The right side mirrors the left one: both are light at the outer edge and dark toward the
  // window.
  QLinearGradient right(38, 0, 46, 0);
  right.setColorAt(0, QColor(70, 20, 5));
  right.setColorAt(1, QColor(120, 40, 15));
  p.fillRect(QRectF(38, 20, 8, 200), right);
  p.fillRect(QRectF(8, 20, 30, 192), QColor(0, 128, 0));
  p.fillRect(QRectF(8, 212, 30, 8), QColor(80, 25, 8));
  p.setPen(QColor(230, 170, 80));
  // Antialiasing stays off in this picture, so these lines colour exactly the outermost pixels.
  p.drawLine(0, 0, 45, 0);
  p.drawLine(0, 0, 0, 219);
  p.drawLine(45, 0, 45, 219);
  p.drawLine(0, 219, 45, 219);
  p.setPen(QColor(240, 200, 110, 140));
  // Marks the last row of the title, y 19, and stops a pixel short of the outer lines on both
  // sides.
  p.drawLine(1, 19, 44, 19);
  return image;
}

// state 1 normal, 2 pointer over, 3 pressed.
QImage FrameButton(bool close, int state) {
  QImage image = NewImage(16, 16);
  QPainter p(&image);
  // The pointer brightens the button and pressing darkens it; the lower colour is derived from the
  // upper one, so each state needs only one shade.
  const QColor top = state == 1 ? QColor(200, 90, 50) : state == 2 ? QColor(250, 150, 80) : QColor(120, 30, 10);
  DrawPanel(p, QRectF(0, 0, 16, 16), 3, top, top.darker(150), QColor(240, 200, 120), 1);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  // A pressed symbol moves 1 px right and down, which makes the button seem to give way.
  const double d = state == 3 ? 1 : 0;
  if (close) {
    p.drawLine(QPointF(5 + d, 5 + d), QPointF(11 + d, 11 + d));
    p.drawLine(QPointF(11 + d, 5 + d), QPointF(5 + d, 11 + d));
  } else {
    p.drawLine(QPointF(4.5 + d, 11 + d), QPointF(11.5 + d, 11 + d));
  }
  return image;
}

QImage Icon() {
  QImage image = NewImage(48, 48);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The blue body is painted first and the pale face over it, moved up and left and 4 px shorter,
  // so the blue remains visible at the right and the foot as the thickness of a tile.
  p.setBrush(QColor(22, 104, 170));
  p.drawRoundedRect(QRectF(8, 4, 34, 42), 6, 6);
  p.setBrush(QColor(250, 246, 232));
  p.setPen(QPen(QColor(150, 140, 110), 1));
  p.drawRoundedRect(QRectF(6.5, 2.5, 34, 38), 6, 6);
  DrawFittedText(p, QRectF(8, 4, 31, 35), U("中"), Font(kSerif, 34, QFont::Black), QColor(200, 24, 40));
  return image;
}

// The close box's panel without its cross: the frame piece beside a board's close box, which a
// click closes too.
QImage CloseBoxFrame(QSize size) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  DrawPanel(p, QRectF(0, 0, size.width(), size.height()), 3, QColor(90, 40, 30), QColor(40, 10, 5),
            QColor(220, 180, 120), 1);
  return image;
}

QImage CloseBox(QSize size) {
  // Starts from the same frame as the piece without a cross, so the two keep matching when the
  // colours change.
  QImage image = CloseBoxFrame(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  // One margin, taken from the width, serves both directions, so the cross is only even on a
  // square box: on 21 x 21 it runs from 6.3 to 14.7.
  const double m = size.width() * 0.3;
  p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
  p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
  return image;
}

QImage SpeakBox(QSize size, int side) {
  // The top-left pixel's colour is taken as transparent by the phrase window.
  QImage image = NewImage(size.width(), size.height(), QColor(255, 0, 255));
  QPainter p(&image);
  // Hard edges are needed here: smoothed ones would mix the border with the magenta ground into
  // shades that no longer equal the transparent colour and would show as a pink fringe.
  p.setRenderHint(QPainter::Antialiasing, false);
  const double w = size.width(), h = size.height();
  QPainterPath body;
  // The box leaves 18 px free on the side where the tail goes and 4 px on the others, so the top
  // left pixel stays magenta, as it must.
  QRectF box(4, 4, w - 8, h - 22);
  if (side == 2) box = QRectF(4, 18, w - 8, h - 22);
  if (side == 1) box = QRectF(18, 4, w - 22, h - 12);
  if (side == 3) box = QRectF(4, 4, w - 22, h - 12);
  body.addRoundedRect(box, 14, 14);
  QPainterPath tail;
  switch (side) {
    // Each tail starts 2 px inside the box, so that the union below has an overlap to join. For
    // side 0 of 174 x 92 the box ends at y 74 and the tail runs from 72 to 90.
    case 0: tail.moveTo(30, h - 20), tail.lineTo(20, h - 2), tail.lineTo(52, h - 20); break;
    case 1: tail.moveTo(20, h / 2 - 12), tail.lineTo(2, h / 2 - 4), tail.lineTo(20, h / 2 + 8); break;
    case 2: tail.moveTo(30, 20), tail.lineTo(22, 2), tail.lineTo(54, 20); break;
    default: tail.moveTo(w - 20, h / 2 - 12), tail.lineTo(w - 2, h / 2 - 4), tail.lineTo(w - 20, h / 2 + 8);
  }
  body = body.united(tail);
  p.setBrush(QColor(255, 252, 225));
  p.setPen(QPen(QColor(200, 120, 40), 2));
  p.drawPath(body);
  return image;
}

QImage Card() {
  QImage image = Panel({220, 330}, QString(), QColor(245, 225, 185), QColor(215, 175, 120), QColor(220, 110, 20));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A golden ornament at the top centre.
  p.setBrush(kGold);
  p.setPen(QPen(QColor(160, 100, 20), 1.5));
  QPainterPath ornament;
  // Two curves between the same ends enclose a crescent: the lower one reaches y 20 in the middle
  // and the upper one 12. The disc drawn next is centred between them, at 16.
  ornament.moveTo(80, 6), ornament.quadTo(110, 34, 140, 6), ornament.quadTo(110, 18, 80, 6);
  p.drawPath(ornament);
  p.drawEllipse(QPointF(110, 16), 7, 7);
  p.setPen(QPen(QColor(190, 140, 80), 1));
  for (int row = 0; row < 9; ++row) p.drawLine(14, 52 + 28 * row, 206, 52 + 28 * row);
  return image;
}

QImage ScoreBoard(QSize size, const QString& title, bool columns) {
  // The title is left to the line below, because the boards use larger lettering than Panel's
  // strip allows.
  QImage image = Panel(size, QString(), QColor(120, 40, 20), QColor(60, 15, 5), QColor(230, 160, 60));
  QPainter p(&image);
  DrawText(p, QRectF(0, 2, size.width(), 28), title, Font(kKai, 26), kGold, QColor(60, 0, 0), 1.5);
  if (columns) {
    p.setPen(QPen(QColor(230, 160, 60, 180), 1));
    // Divides the board into four columns about 160 px wide; the lines start at y 30, where the
    // title's box ends.
    for (int x : {164, 324, 484}) p.drawLine(x, 30, x, size.height() - 8);
  } else {
    DrawFittedText(p, QRectF(6, 50, 123, 24), U("局数"), Font(kSans, 16), kGold);
  }
  return image;
}

QImage SoundLabel(const QString& text) {
  QImage image = NewImage(91, 35);
  QPainter p(&image);
  DrawPanel(p, QRectF(0, 0, 91, 35), 8, QColor(250, 235, 200), QColor(225, 195, 140), QColor(190, 110, 30), 1.5);
  DrawFittedText(p, QRectF(4, 3, 83, 29), text, Font(kSans, 17), QColor(120, 50, 0));
  return image;
}

// ---- output ---------------------------------------------------------------------------------

struct Output {
  QString dir;
  // Falls to false at the first failed write and stays there, while the remaining pictures are
  // still written.
  bool ok = true;
  // Sorted by id, which gives the contact sheet its order. Writing the same id again replaces both
  // the entry and the file.
  std::map<int, QImage> numbered;
  std::vector<std::pair<QString, QImage>> named;

  void Gif(int id, const QImage& image) {
    numbered[id] = image;
    // The write has to stand left of the &&: with ok first, one failure would short-circuit and
    // skip the files that follow. The gif folder must already exist.
    ok = WriteGif(dir + QStringLiteral("/gif/%1.gif").arg(id), image) && ok;
  }
  void Named(const QString& name, const QImage& image) {
    named.push_back({name, image});
    // Written first and combined second, for the same reason as in Gif.
    ok = WriteGif(dir + QStringLiteral("/art/") + name + QStringLiteral(".gif"), image) && ok;
  }
};

// Ids are a base constant plus an offset, and the client finds a picture by that offset, so the
// order within each group must not change. Every call here writes a file at once.
void DrawAll(Output& out) {
  using namespace picture_ids;
  // Control buttons: pairs of normal and pointer-over pictures.
  const char* kCaptions[10] = {"发送", "聊天", "开始", "继续", "设置", "隐藏", "战绩", "历史", "规则", "退出"};
  for (int i = 0; i < 20; ++i) {
    // Pairs share a caption: i / 2 picks it and i % 2 tells normal from pointer-over, so i = 7 is
    // 继续 with the pointer over it.
    const QString caption = U(kCaptions[i / 2]);
    // The first pair exists in one size only; every later one is also written small, under the
    // same offset, which leaves small offsets 0 and 1 unused by this loop.
    if (i < 2) {
      out.Gif(kButtons + i, ControlButton({48, 30}, caption, i % 2));
    } else {
      out.Gif(kButtons + i, ControlButton({55, 31}, caption, i % 2));
      out.Gif(kSmallButtons + i, ControlButton({43, 24}, caption, i % 2));
    }
  }
  for (int i = 0; i < 4; ++i) out.Gif(kCompass + i, Compass(i));
  out.Gif(kDialogButtons + 0, DialogButton({70, 29}, U("确定"), false));
  out.Gif(kDialogButtons + 1, DialogButton({70, 29}, U("确定"), true));
  out.Gif(kDialogButtons + 2, DialogButton({70, 29}, U("取消"), false));
  out.Gif(kDialogButtons + 3, DialogButton({70, 29}, U("取消"), true));
  out.Gif(kDialogButtons + 4, DialogButton({64, 26}, U("关闭"), false));
  out.Gif(kDialogButtons + 5, DialogButton({64, 26}, U("开启"), false));
  out.Gif(kDialogButtons + 6, DialogButton({64, 26}, U("普通话"), false));
  out.Gif(kDialogButtons + 7, DialogButton({64, 26}, U("方言"), false));
  const char* kClaims[6] = {"吃", "碰", "杠", "胡", "过", "报告错误"};
  for (int i = 0; i < 18; ++i) {
    // Three states per button: i = 10 is button 3, 胡, in state 1, offered. Pressed upright buttons
    // are 2 px taller than the other states.
    const int button = i / 3, state = i % 3;
    const QSize size = button == 5 ? QSize(70, 28) : state == 2 ? QSize(50, 71) : QSize(50, 69);
    out.Gif(kActionButtons + i, ClaimButton(size, U(kClaims[button]), state));
  }
  for (int v = 1; v <= 6; ++v) out.Gif(kDice + v - 1, DieFace({50, 56}, v));
  const QSize rolling[10] = {{45, 44}, {48, 46}, {52, 49}, {55, 52}, {58, 56},
                             {56, 54}, {53, 50}, {50, 47}, {47, 45}, {57, 55}};
  // The rolling pictures follow the six faces, at offsets 6 to 15. Their sizes grow and shrink
  // from frame to frame.
  for (int f = 0; f < 10; ++f) out.Gif(kDice + 6 + f, RollingDie(rolling[f], f));
  const QColor red(200, 20, 20), green(20, 130, 40);
  out.Gif(kGreenKongWord, ClaimWord({84, 27}, U("发财杠"), green));
  out.Gif(kClaimWords + 0, ClaimWord({52, 52}, U("吃"), red));
  out.Gif(kClaimWords + 1, ClaimWord({52, 52}, U("碰"), red));
  out.Gif(kClaimWords + 2, ClaimWord({52, 52}, U("杠"), red));
  out.Gif(kClaimWords + 3, ClaimWord({84, 50}, U("暗杠"), QColor(40, 40, 140)));
  out.Gif(kClaimWords + 4, ClaimWord({84, 58}, U("红中杠"), red));
  out.Gif(kClaimWords + 5, ClaimWord({84, 58}, U("Wexal杠"), QColor(150, 40, 160)));
  out.Gif(kClaimWords + 6, ClaimWord({84, 50}, U("开杠"), red));
  out.Gif(kClaimWords + 7, ClaimWord({58, 58}, U("胡"), red));
  for (int n = 0; n < 10; ++n) {
    out.Gif(kMaleFaces + n, Portrait(n == 1 ? QSize(87, 92) : QSize(85, 90), false, n));
    out.Gif(kFemaleFaces + n, Portrait({85, 90}, true, n));
  }
  for (int id = kTiles; id < kTiles + 180; ++id) out.Gif(id, TilePicture(id));
  for (int v = 1; v <= 6; ++v) out.Gif(kSmallDice + v - 1, DieFace({24, 24}, v));
  out.Gif(kWildRunBackdrop, WildRunBackdrop());
  // Goes to its own writer rather than through Gif, so it is missing from the numbered map and
  // from the contact sheet, and main adds one to the count. The size given must be that of the
  // first frame.
  const std::vector<GifFrame> frames = WildRunFrames();
  out.ok = WriteAnimatedGif(out.dir + QStringLiteral("/gif/%1.gif").arg(kWildRunAnimation), 150, 143, frames, 255, 0) && out.ok;

  out.Named("table_1024", Table({1024, 768}));
  out.Named("table_800", Table({800, 600}));
  out.Named("wild_panel", WildPanel({73, 130}, false, false));
  out.Named("wild_panel_run", WildPanel({73, 130}, false, true));
  out.Named("pizi_panel", WildPanel({144, 130}, true, false));
  out.Named("pizi_panel_run", WildPanel({144, 130}, true, true));
  out.Named("countdown", Countdown());
  out.Named("ready", ReadyMark());
  out.Named("bank", SmallButton({55, 31}, U("道具"), QColor(90, 150, 220), QColor(20, 60, 140)));
  out.Named("badge_dice", Badge(U("倍数")));
  out.Named("badge_wealth", Badge(U("财富")));
  out.Named("notice", Notice());
  for (int side = 1; side <= 3; ++side) out.Named(QStringLiteral("bubble_%1").arg(side), Bubble(side));
  out.Named("shuffle", Ribbon({185, 35}));
  out.Named("dealer", Dealer());
  out.Named("location", Location());
  out.Named("frame_skin", FrameSkin());
  for (int state = 1; state <= 3; ++state) {
    // The minimise and close pictures get the same numbering, 1 normal, 2 pointer over, 3 pressed,
    // as their file names show.
    out.Named(QStringLiteral("frame_min_%1").arg(state), FrameButton(false, state));
    out.Named(QStringLiteral("frame_close_%1").arg(state), FrameButton(true, state));
  }
  out.Named("icon", Icon());
  // The dialogs write pale yellow text straight on their backgrounds, so these are dark.
  const QColor dialogTop(130, 45, 25), dialogBottom(60, 15, 5), dialogBorder(230, 160, 60);
  out.Named("exit_dialog", Panel({320, 180}, U("退出"), dialogTop, dialogBottom, dialogBorder));
  out.Named("other_exit_dialog", Panel({319, 180}, U("退出"), dialogTop, dialogBottom, dialogBorder));
  out.Named("other_exit_ok", DialogButton({70, 30}, U("确定"), false));
  out.Named("other_exit_cancel", DialogButton({70, 30}, U("取消"), false));
  out.Named("score_board", ScoreBoard({639, 480}, U("战绩板"), true));
  out.Named("score_close_0", CloseBoxFrame({19, 21}));
  out.Named("score_close_1", CloseBox({21, 21}));
  out.Named("hero_board", ScoreBoard({655, 454}, U("英雄榜"), false));
  // Tan dark enough for the notice's yellow text.
  out.Named("zhahu", Panel({348, 63}, QString(), QColor(200, 140, 80), QColor(160, 100, 50)));
  out.Named("zhahu_close", CloseBox({16, 16}));
  out.Named("chat_window", ListWindow({319, 181}, U("聊天")));
  out.Named("phrase_window", ListWindow({319, 180}, U("快捷语")));
  const QSize speak[4] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};
  // Each side has its own size, because the tail takes room at the bottom or top for sides 0 and 2
  // and at the left or right for 1 and 3.
  for (int side = 0; side < 4; ++side) out.Named(QStringLiteral("speak_box_%1").arg(side), SpeakBox(speak[side], side));
  out.Named("card", Card());
  out.Named("sound_settings", Panel({220, 330}, U("音效设置")));
  const char* kSoundRows[4] = {"背景音乐", "系统声音", "功能声音", "方言选择"};
  for (int row = 0; row < 4; ++row) out.Named(QStringLiteral("sound_label_%1").arg(row), SoundLabel(U(kSoundRows[row])));
}

// All numbered pictures on felt, labelled with their ids, read back from the files written.
QImage ContactSheet(const Output& out) {
  const int cell = 92, columns = 18;
  std::vector<std::pair<QString, QImage>> items;
  for (const auto& [id, image] : out.numbered) {
    // Reading the file, not the image in memory, shows what the GIF conversion really left. A file
    // that cannot be read gives a null image, and its cell then holds only the label.
    QImage read(out.dir + QStringLiteral("/gif/%1.gif").arg(id));
    items.push_back({QString::number(id), read});
  }
  for (const auto& [name, image] : out.named) {
    // Pictures over 184 px in either direction are left out, even a flat one such as the 185 x 35
    // ribbon. A few of the large ones go in the strip at the bottom instead.
    if (image.width() > 2 * cell || image.height() > 2 * cell) continue;
    items.push_back({name, QImage(out.dir + "/art/" + name + ".gif")});
  }
  // Rounds up, so a part-filled last row still counts: 18 items need one row, 19 need two.
  const int rows = (int(items.size()) + columns - 1) / columns;
  // The extra 260 px hold the strip of large pictures, the tallest of which are drawn 255 px high.
  QImage sheet = NewImage(columns * cell, rows * cell + 260, QColor(20, 100, 50));
  QPainter p(&sheet);
  for (size_t i = 0; i < items.size(); ++i) {
    // Fills row by row: item 20 stands in column 2 of row 1, at x 184, y 92.
    const int x = int(i % columns) * cell, y = int(i / columns) * cell;
    QImage image = items[i].second;
    // A picture may take 88 x 76 px, which leaves the foot of the cell for the label. Only larger
    // ones are shrunk: an 85 x 90 portrait is scaled down by its height, a small button stays as
    // it is.
    if (image.width() > cell - 4 || image.height() > cell - 16)
      image = image.scaled(cell - 4, cell - 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(x + (cell - image.width()) / 2, y + 2 + (cell - 16 - image.height()) / 2, image);
    p.setPen(Qt::white);
    p.setFont(Font(kSans, 10, QFont::Normal));
    p.drawText(QRectF(x, y + cell - 15, cell, 14), Qt::AlignCenter, items[i].first);
  }
  QImage table(out.dir + "/art/table_1024.gif");
  // The targets keep the shape of each picture: 1024 x 768 becomes 340 x 255 and the 220 x 330
  // card 170 x 255, while the exit dialog is shown at its own size.
  p.drawImage(QRectF(0, rows * cell, 340, 255), table);
  QImage board(out.dir + "/art/score_board.gif");
  p.drawImage(QRectF(350, rows * cell, 340, 255), board);
  QImage exit(out.dir + "/art/exit_dialog.gif");
  p.drawImage(QRectF(700, rows * cell + 40, 320, 180), exit);
  QImage card(out.dir + "/art/card.gif");
  p.drawImage(QRectF(1030, rows * cell, 170, 255), card);
  return sheet;
}

}  // namespace
}  // namespace art

int main(int argc, char** argv) {
  // Has to be set before the application object is made, because Qt chooses its platform then.
  // Offscreen lets the tool run without a display; a value already set is respected.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application must exist before any drawing, since Qt's fonts depend on it.
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: art-generator <resources dir> [<contact sheet png>]\n");
    return 2;
  }
  art::Output out;
  out.dir = QString::fromLocal8Bit(argv[1]);
  // Output writes into these two folders and does not make them itself, so they come before
  // DrawAll. Missing parent folders are made too, and existing ones are no error.
  QDir().mkpath(out.dir + "/gif");
  QDir().mkpath(out.dir + "/art");
  art::DrawAll(out);
  // The sheet is only drawn when a second argument asks for it; a failed save makes the run fail
  // as a failed picture does.
  if (argc > 2 && !art::ContactSheet(out).save(QString::fromLocal8Bit(argv[2]))) out.ok = false;
  // The one added is the animation, which was written without going through the numbered map.
  std::printf("%zu numbered and %zu named pictures\n", out.numbered.size() + 1, out.named.size());
  return out.ok ? 0 : 1;
}
