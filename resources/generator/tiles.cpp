// The tile pictures: five views of the 34 faces and the two backs of each view.

#include <QPainterPath>
#include <QRadialGradient>
#include <array>

#include "drawing.h"
#include "table/picture_ids.h"

namespace art {

namespace {

const QColor kRed(200, 24, 40);
const QColor kGreen(20, 125, 55);
const QColor kBlue(28, 78, 160);
const QColor kInk(25, 25, 35);
// Also fills the gaps in the dot rings, so it has to match the centre colour of IvorySurface for
// them to look like bare tile.
const QColor kIvory(250, 246, 232);
const QColor kIvoryShade(224, 214, 186);
const QColor kBack(22, 104, 170);
const QColor kBackDark(12, 66, 118);

// Pixel sizes of the whole pictures, including any visible edge or top.
struct ViewSizes {
  QSize face, standingBack, lyingBack;
};
// Indexed by the view number that TilePicture computes, so the order of rows is tied to the
// picture ids. Views 1 and 3 show the face turned sideways, which is why their faces are wider
// than tall.
constexpr std::array<ViewSizes, 5> kViews{{
    {{50, 58}, {50, 77}, {38, 56}},
    {{59, 46}, {33, 66}, {50, 44}},
    {{34, 37}, {34, 50}, {33, 37}},
    {{59, 46}, {34, 66}, {50, 44}},
    {{50, 77}, {50, 77}, {38, 56}},
}};

// Draws one stick centred on c. Pen and brush stay changed afterwards; Face restores them for the
// whole picture.
void BambooStick(QPainter& p, QPointF c, double w, double h, QColor colour) {
  const QRectF r(c.x() - w / 2, c.y() - h / 2, w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(130));
  p.drawRoundedRect(r, w / 2.5, w / 2.5);
  p.setBrush(colour);
  // Narrower than the dark shape beneath, so a shaded rim of 12% of the width remains on the left
  // and right.
  p.drawRoundedRect(r.adjusted(w * 0.12, 0, -w * 0.12, 0), w / 3, w / 3);
  // Nodes of the cane and a highlight.
  p.setPen(QPen(colour.lighter(170), std::max(0.8, h * 0.06)));
  for (double f : {0.0, 0.5, 1.0}) {
    // Places the nodes at 8%, 50% and 92% of the height, clear of the rounded ends.
    const double y = r.top() + h * (0.08 + 0.84 * f);
    p.drawLine(QPointF(r.left() + w * 0.1, y), QPointF(r.right() - w * 0.1, y));
  }
  // Drawn last because it is translucent and should lighten both the cane and its nodes.
  p.setPen(QPen(QColor(255, 255, 255, 150), std::max(0.6, w * 0.14)));
  p.drawLine(QPointF(c.x() - w * 0.12, r.top() + h * 0.18), QPointF(c.x() - w * 0.12, r.bottom() - h * 0.18));
}

// All measures are fractions of s, so the bird scales with the tile. Parts are painted from back
// to front: tail, body, head, beak, crest, eye and legs; reordering them changes what covers what.
void Bird(QPainter& p, const QRectF& r) {
  const double s = std::min(r.width(), r.height()) * 1.25;
  const QPointF c = r.center() + QPointF(0, -s * 0.04);
  p.setPen(Qt::NoPen);
  // Tail: a fan of feathers behind the body.
  for (int i = -2; i <= 2; ++i) {
    p.save();
    p.translate(c.x() - s * 0.05, c.y() + s * 0.18);
    // The feather's ellipse hangs below the origin, so angles near 180 turn it upward. The five
    // feathers stand at 164, 182, 200, 218 and 236 degrees.
    p.rotate(200 + i * 18);
    p.setBrush(i % 2 == 0 ? kGreen : kBlue);
    p.drawEllipse(QRectF(-s * 0.07, 0, s * 0.14, s * 0.42));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(-s * 0.035, s * 0.3, s * 0.07, s * 0.07));
    p.restore();
  }
  p.setBrush(kGreen);
  p.drawEllipse(QRectF(c.x() - s * 0.2, c.y() - s * 0.05, s * 0.34, s * 0.3));
  p.setBrush(kGreen.lighter(120));
  p.drawEllipse(QRectF(c.x() + s * 0.02, c.y() - s * 0.3, s * 0.18, s * 0.18));
  p.setBrush(kRed);
  QPainterPath beak;
  beak.moveTo(c.x() + s * 0.18, c.y() - s * 0.23);
  beak.lineTo(c.x() + s * 0.3, c.y() - s * 0.19);
  beak.lineTo(c.x() + s * 0.18, c.y() - s * 0.16);
  p.drawPath(beak);
  p.drawEllipse(QRectF(c.x() + s * 0.06, c.y() - s * 0.38, s * 0.08, s * 0.1));  // crest
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(c.x() + s * 0.1, c.y() - s * 0.25, s * 0.05, s * 0.05));
  p.setBrush(kInk);
  p.drawEllipse(QRectF(c.x() + s * 0.115, c.y() - s * 0.235, s * 0.025, s * 0.025));
  // Legs.
  p.setPen(QPen(kRed, std::max(0.8, s * 0.03)));
  p.drawLine(QPointF(c.x() - s * 0.03, c.y() + s * 0.24), QPointF(c.x() - s * 0.06, c.y() + s * 0.38));
  p.drawLine(QPointF(c.x() + s * 0.05, c.y() + s * 0.24), QPointF(c.x() + s * 0.06, c.y() + s * 0.38));
}

void Bamboo(QPainter& p, const QRectF& r, int rank) {
  if (rank == 1) {
    Bird(p, r);
    return;
  }
  // Stick centres as fractions of the face rectangle, so one layout fits every tile size.
  struct Stick {
    double x, y;
    bool red;
  };
  std::vector<Stick> sticks;
  // These set only the size of the sticks, not their places. The defaults hold for ranks 5 and 6;
  // the other ranks change what differs.
  int rows = 2, cols = 3;
  // Adds a stick at every combination of the given columns and rows.
  auto grid = [&](std::initializer_list<double> xs, std::initializer_list<double> ys, bool red = false) {
    for (double y : ys)
      for (double x : xs) sticks.push_back({x, y, red});
  };
  switch (rank) {
    case 2: grid({0.5}, {0.26, 0.74}); cols = 2; break;
    case 3: grid({0.5}, {0.26}); grid({0.28, 0.72}, {0.74}); cols = 2; break;
    case 4: grid({0.28, 0.72}, {0.26, 0.74}); cols = 2; break;
    // Keeps three columns although each row has two sticks, so they are thin enough to leave room
    // for the red one in the middle.
    case 5: grid({0.2, 0.8}, {0.26, 0.74}); sticks.push_back({0.5, 0.5, true}); break;
    case 6: grid({0.2, 0.5, 0.8}, {0.26, 0.74}); break;
    case 7: sticks.push_back({0.5, 0.17, true}); grid({0.2, 0.5, 0.8}, {0.5, 0.83}); rows = 3; break;
    case 8: grid({0.13, 0.38, 0.62, 0.87}, {0.26, 0.74}); cols = 4; break;
    default:
      grid({0.2}, {0.17, 0.5, 0.83});
      grid({0.5}, {0.17, 0.5, 0.83}, true);
      grid({0.8}, {0.17, 0.5, 0.83});
      rows = 3;
  }
  // For rank 9 in a 40 by 60 area, w is 40 / 4.2 = 9.5 and h is 20 * 0.86 = 17.2. The cap of 0.42
  // * h then narrows the sticks to 7.2, so they never look squat.
  const double w = r.width() / (cols + 1.2), h = r.height() / rows * 0.86;
  for (const auto& s : sticks)
    BambooStick(p, QPointF(r.left() + s.x * r.width(), r.top() + s.y * r.height()), std::min(w, h * 0.42), h,
                s.red ? kRed : kGreen);
}

// Builds a ring from discs painted over one another, largest first: colour, ivory gap, coloured
// core and highlight. The radius is that of the outer disc.
void Dot(QPainter& p, QPointF c, double radius, QColor colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(c, radius, radius);
  p.setBrush(kIvory);
  p.drawEllipse(c, radius * 0.68, radius * 0.68);
  p.setBrush(colour);
  p.drawEllipse(c, radius * 0.46, radius * 0.46);
  p.setBrush(QColor(255, 255, 255, 210));
  p.drawEllipse(c, radius * 0.14, radius * 0.14);
}

void Dots(QPainter& p, const QRectF& r, int rank) {
  struct D {
    double x, y;
    QColor c;
  };
  std::vector<D> dots;
  // Dot radius as a fraction of unit, computed below. Rank 4 uses this default; the other ranks
  // from 2 up set their own, mostly smaller as the dots get more crowded.
  double scale = 0.2;
  switch (rank) {
    case 1: {
      const QPointF c = r.center();
      const double radius = std::min(r.width(), r.height()) * 0.44;
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawEllipse(c, radius, radius);
      p.setBrush(kIvory);
      p.drawEllipse(c, radius * 0.82, radius * 0.82);
      // A flower of petals round the centre.
      p.setBrush(kBlue);
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(45 * i);
        // A petal spans 0.44 to 0.74 of the radius above the centre and is turned in steps of 45
        // degrees. That leaves it between the centre dot of 0.42 and the outer ring, which begins
        // at 0.82.
        p.drawEllipse(QRectF(-radius * 0.1, -radius * 0.74, radius * 0.2, radius * 0.3));
        p.restore();
      }
      Dot(p, c, radius * 0.42, kRed);
      // The single large dot is complete here and must not reach the shared loop below.
      return;
    }
    case 2: dots = {{0.5, 0.26, kGreen}, {0.5, 0.74, kBlue}}; scale = 0.22; break;
    case 3: dots = {{0.24, 0.2, kBlue}, {0.5, 0.5, kRed}, {0.76, 0.8, kGreen}}; scale = 0.19; break;
    case 4: dots = {{0.28, 0.27, kBlue}, {0.72, 0.27, kGreen}, {0.28, 0.73, kGreen}, {0.72, 0.73, kBlue}}; break;
    case 5:
      dots = {{0.24, 0.2, kBlue}, {0.76, 0.2, kGreen}, {0.5, 0.5, kRed}, {0.24, 0.8, kGreen}, {0.76, 0.8, kBlue}};
      scale = 0.18;
      break;
    case 6:
      dots = {{0.28, 0.17, kGreen}, {0.72, 0.17, kGreen}, {0.28, 0.55, kRed},
              {0.72, 0.55, kRed},   {0.28, 0.84, kRed},   {0.72, 0.84, kRed}};
      scale = 0.16;
      break;
    case 7:
      dots = {{0.2, 0.12, kGreen}, {0.5, 0.23, kGreen}, {0.8, 0.34, kGreen}, {0.28, 0.6, kRed},
              {0.72, 0.6, kRed},   {0.28, 0.86, kRed},  {0.72, 0.86, kRed}};
      scale = 0.15;
      break;
    case 8:
      for (double y : {0.12, 0.37, 0.63, 0.88})
        for (double x : {0.28, 0.72}) dots.push_back({x, y, kBlue});
      scale = 0.14;
      break;
    default: {
      const QColor rowColours[3] = {kBlue, kRed, kGreen};
      // Rows lie at 0.17, 0.5 and 0.83 of the height, one colour to each.
      for (int row = 0; row < 3; ++row)
        for (double x : {0.18, 0.5, 0.82}) dots.push_back({x, 0.17 + 0.33 * row, rowColours[row]});
      scale = 0.15;
    }
  }
  // Limits the dots by both sides of the area. For the standing face of 42 by 60, unit is min(42,
  // 51) = 42, so rank 9 gets a radius of 6.3; its columns are 13.4 apart and the dots do not
  // touch.
  const double unit = std::min(r.width(), r.height() * 0.85);
  for (const auto& d : dots)
    Dot(p, QPointF(r.left() + d.x * r.width(), r.top() + d.y * r.height()), unit * scale, d.c);
}

// Rank must be 1 to 9, as it indexes the numerals. The number takes the top 42% of the height and
// the suit sign the bottom 56%, with a 2% gap.
void Characters(QPainter& p, const QRectF& r, int rank) {
  static const char* const kNumbers[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  const QRectF top(r.left(), r.top(), r.width(), r.height() * 0.42);
  const QRectF bottom(r.left(), r.top() + r.height() * 0.44, r.width(), r.height() * 0.56);
  // The font starts at the full height of its box, and the fitting only shrinks it, so the glyph
  // becomes as large as the box allows.
  DrawFittedText(p, top, QString::fromUtf8(kNumbers[rank - 1]), Font(kSerif, r.height() * 0.42, QFont::Black),
                 kInk);
  DrawFittedText(p, bottom, QString::fromUtf8("萬"), Font(kSerif, r.height() * 0.56, QFont::Black), kRed);
}

// Accepts ranks 1 to 7 only: seven is drawn as a frame, and the word table has six entries.
// TilePicture handles the two backs, which would count as ranks 8 and 9, before it gets here.
void Honour(QPainter& p, const QRectF& r, int rank) {
  if (rank == 7) {  // 白: the white dragon, a blue frame
    const double s = std::min(r.width(), r.height());
    const QRectF frame(r.center().x() - s * 0.36, r.center().y() - s * 0.44, s * 0.72, s * 0.88);
    p.setBrush(Qt::NoBrush);
    // The mitre join keeps the corners of the frame sharp; Qt's default join would bevel them.
    p.setPen(QPen(kBlue, std::max(1.2, s * 0.08), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(frame);
    p.setPen(QPen(kBlue, std::max(0.7, s * 0.03)));
    p.drawRect(frame.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1));
    return;
  }
  static const char* const kWords[6] = {"東", "南", "西", "北", "中", "發"};
  const QColor colour = rank == 5 ? kRed : rank == 6 ? kGreen : kInk;
  DrawFittedText(p, r, QString::fromUtf8(kWords[rank - 1]), Font(kSerif, r.height() * 0.8, QFont::Black), colour);
}

// The face of a tile drawn upright into r.
void Face(QPainter& p, const QRectF& r, int suit, int rank) {
  // The suit painters leave their pens and brushes set, so the state is saved here once for all of
  // them.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Suit is the picture index divided by 9, so the order of cases follows the layout of the
  // picture ids.
  switch (suit) {
    case 0: Honour(p, r, rank); break;
    case 1: Bamboo(p, r, rank); break;
    case 2: Characters(p, r, rank); break;
    default: Dots(p, r, rank);
  }
  p.restore();
}

void IvorySurface(QPainter& p, const QRectF& r, double radius) {
  // The radius exceeds half the longer side, so the shade is only two thirds reached at the middle
  // of the far edges and deepens toward the corners.
  QRadialGradient gradient(r.center(), std::max(r.width(), r.height()) * 0.75);
  gradient.setColorAt(0, kIvory);
  gradient.setColorAt(1, QColor(232, 224, 200));
  p.setBrush(gradient);
  p.setPen(QPen(QColor(170, 160, 130), 1));
  // The half-pixel inset centres the 1-pixel outline on pixels and keeps it within r.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void BackSurface(QPainter& p, const QRectF& r, double radius) {
  QLinearGradient gradient(r.topLeft(), r.bottomRight());
  gradient.setColorAt(0, kBack.lighter(125));
  gradient.setColorAt(1, kBack);
  p.setBrush(gradient);
  p.setPen(QPen(kBackDark, 1));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  // The inner line lies 3.5 pixels in from each side, so on smaller surfaces it would crowd into
  // the middle.
  if (r.width() > 14 && r.height() > 14) {
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(3.5, 3.5, -3.5, -3.5), radius * 0.6, radius * 0.6);
  }
}

// Front edge of a lying tile: the ivory body over (face up) or under (face down) the coloured back.
void Edge(QPainter& p, const QRectF& r, bool faceUp, double radius) {
  const QRectF upper(r.left(), r.top(), r.width(), r.height() * 0.55);
  const QRectF lower(r.left(), upper.bottom(), r.width(), r.height() - upper.height());
  p.setPen(Qt::NoPen);
  p.setBrush(faceUp ? kBack : kIvoryShade);
  // Rounds the whole shape first; the flat rectangle painted next covers only the upper part, so
  // the bottom corners stay round.
  p.drawRoundedRect(r, radius, radius);
  p.setBrush(faceUp ? kIvoryShade : kBackDark);
  p.drawRect(upper);
  (void)lower;
}

// Draws a tile lying flat, with its symbol turned by rotation degrees, clockwise when positive.
// The size is that of the finished picture, after turning.
QImage LyingFace(QSize size, int rotation, int suit, int rank) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A height of 58 gives 8.7, rounded to 9, which leaves 49 pixels for the face. Whole pixels keep
  // the boundary crisp.
  const double strip = std::round(size.height() * 0.15);
  const double radius = std::max(3.0, size.width() * 0.1);
  // Goes first because the ivory surface then covers all of it except the strip at the bottom and
  // the face's rounded corners.
  Edge(p, QRectF(0, strip, size.width(), size.height() - strip), true, radius);
  const QRectF face(0, 0, size.width(), size.height() - strip);
  IvorySurface(p, face, radius);
  // Moves the origin to the middle of the face so that the symbol turns in place. The surface is
  // drawn before this because it must not turn.
  p.translate(face.center());
  p.rotate(rotation);
  const bool turned = rotation % 180 != 0;
  // A quarter turn swaps the sides: a 59 by 46 picture has a 59 by 39 face, so the symbol is laid
  // out in 39 by 59. The inset of 3.5 then leaves about 32 by 52.
  const double w = turned ? face.height() : face.width(), h = turned ? face.width() : face.height();
  const double inset = std::max(2.0, std::min(w, h) * 0.09);
  Face(p, QRectF(-w / 2 + inset, -h / 2 + inset, w - 2 * inset, h - 2 * inset), suit, rank);
  return image;
}

QImage StandingFace(QSize size, int suit, int rank) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double top = 7, radius = 5;
  // The top of the standing tile: the back far away, the ivory body near.
  p.setPen(Qt::NoPen);
  p.setBrush(kBack);
  // This layer reaches to 13 and the ivory one from 3.5 to 12.5, but the face starts at 7. What
  // shows is blue down to 3.5 and ivory below it; the overlap fills in behind the rounded corners
  // of the face.
  p.drawRoundedRect(QRectF(0, 0, size.width(), top + 6), radius, radius);
  p.setBrush(kIvoryShade);
  p.drawRoundedRect(QRectF(0, 3.5, size.width(), top + 2), radius, radius);
  const QRectF face(0, top, size.width(), size.height() - top);
  IvorySurface(p, face, radius);
  Face(p, face.adjusted(4, 5, -4, -5), suit, rank);
  return image;
}

QImage StandingBack(QSize size, bool ivoryOnTop) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A height of 77 gives 6.93, rounded to 7, the same top as StandingFace uses.
  const double top = std::round(size.height() * 0.09), radius = 5;
  p.setPen(Qt::NoPen);
  p.setBrush(ivoryOnTop ? kIvoryShade : kBackDark);
  // Extends 6 pixels under the back surface, so no gap appears at its rounded upper corners.
  p.drawRoundedRect(QRectF(0, 0, size.width(), top + 6), radius, radius);
  BackSurface(p, QRectF(0, top, size.width(), size.height() - top), radius);
  return image;
}

// A standing tile of the left or right seat seen from the side: the back toward the table's middle.
QImage SideBack(QSize size, bool ivoryLeft) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // For a width of 33 the ivory band is 11.88, rounded to 12 pixels.
  const double ivory = std::round(size.width() * 0.36), strip = 7, radius = 4;
  const QRectF body(0, 0, size.width(), size.height() - strip);
  // The back fills the whole body first, and the ivory band is then laid over one side of it.
  BackSurface(p, body, radius);
  p.setPen(Qt::NoPen);
  p.setBrush(kIvoryShade);
  p.drawRoundedRect(ivoryLeft ? QRectF(0, 0, ivory, body.height()) : QRectF(size.width() - ivory, 0, ivory, body.height()),
                    radius, radius);
  p.setBrush(kIvory);
  // Leaves a shaded rim of 1 pixel at the outer side and 3 toward the back. In a band of 12 the
  // light part is 8 wide, mirrored for the right-hand case.
  p.drawRoundedRect(ivoryLeft ? QRectF(1, 1, ivory - 4, body.height() - 2)
                              : QRectF(size.width() - ivory + 3, 1, ivory - 4, body.height() - 2),
                    radius, radius);
  // The front edge toward the viewer.
  p.setBrush(kBackDark);
  // Starts 2 pixels above the end of the body to cover its lower outline and rounded corners.
  p.drawRoundedRect(QRectF(0, body.height() - 2, size.width(), strip + 2), radius, radius);
  p.setBrush(kIvoryShade.darker(110));
  // Continues the ivory band down over the edge in a darker tone; being 1 pixel short, it leaves a
  // dark line at the bottom.
  p.drawRect(ivoryLeft ? QRectF(0, body.height(), ivory, strip - 1) : QRectF(size.width() - ivory, body.height(), ivory, strip - 1));
  return image;
}

// Uses the same strip and radius formulas as LyingFace, so tiles lying face up and face down match
// in shape. Keep both in step when changing either.
QImage LyingBack(QSize size) {
  QImage image = NewImage(size.width(), size.height());
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double strip = std::round(size.height() * 0.15);
  const double radius = std::max(3.0, size.width() * 0.1);
  Edge(p, QRectF(0, strip, size.width(), size.height() - strip), false, radius);
  BackSurface(p, QRectF(0, 0, size.width(), size.height() - strip), radius);
  return image;
}

}  // namespace

QSize TilePictureSize(int id) {
  // Ids outside the five views of 36 pictures get a default QSize, which is invalid; TilePicture
  // relies on that to reject them.
  if (id < picture_ids::kTiles || id >= picture_ids::kTiles + 180) return {};
  // An offset of 79 gives view 2 and index 7, the standing back of 34 by 50.
  const int k = id - picture_ids::kTiles, view = k / 36, index = k % 36;
  if (index == 7) return kViews[view].standingBack;
  if (index == 8) return kViews[view].lyingBack;
  return kViews[view].face;
}

QImage TilePicture(int id) {
  const QSize size = TilePictureSize(id);
  // Returns a null image for an unknown id, before the view could index past kViews.
  if (!size.isValid()) return {};
  const int k = id - picture_ids::kTiles, view = k / 36, index = k % 36;
  // Within a view, indices 0 to 6 are honours, 7 and 8 the backs, and 9 to 35 the three suits of
  // nine. Offset 100 gives view 2 and index 28, hence suit 3 and rank 2: two dots, turned by 180
  // degrees.
  const int suit = index / 9, rank = index % 9 + 1;
  // The backs occupy the places of honour ranks 8 and 9, so they must be dealt with before any
  // face is drawn.
  if (index == 7) {
    if (view == 1) return SideBack(size, true);
    if (view == 3) return SideBack(size, false);
    return StandingBack(size, view == 2);
  }
  if (index == 8) return LyingBack(size);
  // Views 0 to 3 are lying tiles that differ in rotation and size, while view 4 is the upright
  // face. The rotation must agree with the proportions in kViews.
  switch (view) {
    case 1: return LyingFace(size, 90, suit, rank);
    case 2: return LyingFace(size, 180, suit, rank);
    case 3: return LyingFace(size, -90, suit, rank);
    case 4: return StandingFace(size, suit, rank);
    default: return LyingFace(size, 0, suit, rank);
  }
}

}  // namespace art
