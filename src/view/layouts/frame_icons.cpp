/*
 * Draws icons as text: a code point becomes a string drawn centred in the icon font.
 */
#include "view/layouts/frame_icons.h"

#include <QPainter>

namespace FrameIcons {

QFont font(int pixelSize)
{
    QFont f(QStringLiteral("lucide"));
    f.setPixelSize(pixelSize);
    // Keeps Qt from taking a glyph missing in this font from another one.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString glyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

void paint(QPainter& painter, const QRectF& rect, char32_t codePoint, int pixelSize, const QColor& color)
{
    painter.save();
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, glyph(codePoint));
    painter.restore();
}

} // namespace FrameIcons
