#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRectF;

// Lucide glyphs of the frame, addressed by code point.
namespace FrameIcons {
QFont font(int pixelSize);
QString glyph(char32_t codePoint);
// Draws the glyph centred in the rectangle.
void paint(QPainter& painter, const QRectF& rect, char32_t codePoint, int pixelSize, const QColor& color);
} // namespace FrameIcons
