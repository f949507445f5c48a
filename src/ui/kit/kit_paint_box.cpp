/*
 * Draws a filled, outlined shape and leaves its pen and brush set on the painter.
 */
#include "ui/kit/kit_paint_box.h"

#include <QColor>
#include <QPainter>
#include <QPen>

QRectF kitPaintBox(QPainter& painter, const QRectF& box, const QPen& border, const QColor& fill, double radius,
                   bool circle)
{
    // A stroke straddles its path, so half its width goes inside: a 2 px border on a 100 x 40 box
    // gives a 98 x 38 shape.
    const double inset = border.style() == Qt::NoPen ? 0 : border.widthF() / 2;
    const QRectF shape = box.adjusted(inset, inset, -inset, -inset);
    painter.setPen(border);
    painter.setBrush(fill);
    if (circle) {
        painter.drawEllipse(shape);
    } else {
        painter.drawRoundedRect(shape, radius, radius);
    }
    return shape;
}
