#pragma once
// Shared drawing helpers of the art generator.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace art {

// Font families (installed CJK fonts, by family name).
inline constexpr const char* kSerif = "Noto Serif CJK SC";
inline constexpr const char* kSans = "Noto Sans CJK SC";
inline constexpr const char* kKai = "AR PL UKai CN";

QImage NewImage(int w, int h, QColor fill = Qt::transparent);
QFont Font(const char* family, double pixelSize, int weight = QFont::Bold);

// Text centred in rect; with an outline of `outlineWidth` pixels in `outline` when it is valid.
void DrawText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, QColor fill,
              QColor outline = QColor(), double outlineWidth = 0);
// Text fitted into rect (shrunk to fit, never enlarged past `font`).
void DrawFittedText(QPainter& p, const QRectF& rect, const QString& text, QFont font, QColor fill,
                    QColor outline = QColor(), double outlineWidth = 0);

// A rounded panel with a vertical gradient and a border.
void DrawPanel(QPainter& p, const QRectF& rect, double radius, QColor top, QColor bottom, QColor border,
               double borderWidth);

// Tile pictures 201-380, keyed by GIF id.
QImage TilePicture(int id);
QSize TilePictureSize(int id);

}  // namespace art
