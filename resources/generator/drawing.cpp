/*
 * Builds blank images and paints text and panels with a caller's QPainter. Fitted text is first
 * shrunk by measuring, then handed to the plain text routine, which draws glyph outlines as a
 * path. Each painting routine saves and restores the painter, so callers keep their own pen, brush
 * and hints.
 */
#include "drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace art {

QImage NewImage(int w, int h, QColor fill) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // QImage leaves new pixels uninitialised, so this fill must come before any painting.
  image.fill(fill);
  return image;
}

QFont Font(const char* family, double pixelSize, int weight) {
  QFont font(QString::fromUtf8(family));
  // Rounds to whole pixels and keeps at least 1, since Qt rejects sizes of zero or less.
  font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
  font.setWeight(QFont::Weight(weight));
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

void DrawText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, QColor fill,
              QColor outline, double outlineWidth) {
  QPainterPath path;
  const QFontMetricsF metrics(font);
  const QRectF bounds = metrics.tightBoundingRect(text);
  // Centres the ink, not the advance width: with centre y 50, bounds top -20 and height 24, the
  // baseline is 58 and ink spans 38 to 62.
  const double x = rect.center().x() - bounds.width() / 2 - bounds.left();
  const double y = rect.center().y() - bounds.height() / 2 - bounds.top();
  path.addText(QPointF(x, y), font, text);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (outline.isValid() && outlineWidth > 0) {
    // The stroke straddles the path and the later fill hides its inner half, hence the doubled
    // width.
    p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

void DrawFittedText(QPainter& p, const QRectF& rect, const QString& text, QFont font, QColor fill,
                    QColor outline, double outlineWidth) {
  // Stops at 6 pixels or after 60 steps, even if the text is still larger than rect.
  for (int guard = 0; guard < 60 && font.pixelSize() > 6; ++guard) {
    const QRectF bounds = QFontMetricsF(font).tightBoundingRect(text);
    if (bounds.width() + 2 * outlineWidth <= rect.width() && bounds.height() + 2 * outlineWidth <= rect.height())
      break;
    font.setPixelSize(font.pixelSize() - 1);
  }
  DrawText(p, rect, text, font, fill, outline, outlineWidth);
}

void DrawPanel(QPainter& p, const QRectF& rect, double radius, QColor top, QColor bottom, QColor border,
               double borderWidth) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  // Half the border lies outside the path, so this inset keeps it within rect.
  const QRectF inner = rect.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
  p.setBrush(gradient);
  p.setPen(borderWidth > 0 ? QPen(border, borderWidth) : Qt::NoPen);
  p.drawRoundedRect(inner, radius, radius);
  p.restore();
}

}  // namespace art
