/*
 * Draws icons as text, with the font and the character both taken from AppFonts.
 */
#include "ui/frame/frame_icons.h"

#include "ui/theme/app_fonts.h"

#include <QPainter>

namespace FrameIcons {

QFont font(int pixelSize)
{
    return AppFonts::icons(pixelSize);
}

QString glyph(char32_t codePoint)
{
    return AppFonts::icon(codePoint);
}

void paint(QPainter& painter, const QRectF& rect, char32_t codePoint, int pixelSize, const QColor& color)
{
    // The save and restore pair leaves the caller's font and pen as they were.
    painter.save();
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, glyph(codePoint));
    painter.restore();
}

} // namespace FrameIcons
