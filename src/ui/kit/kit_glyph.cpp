/*
 * Draws simple line glyphs with a QPainter, and wraps one in a pixmap to make an icon. Coordinates
 * are given on a 24-unit grid and scaled to the largest square centred in the box, while the
 * stroke width is used as given and does not scale. The painter's state is saved and restored
 * around the drawing, so callers keep their own pen and brush.
 */
#include "ui/kit/kit_glyph.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cmath>

void paintKitGlyph(QPainter& p, KitGlyph glyph, const QRectF& box, const QColor& color, double stroke)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double s = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // In a box of 48 by 60, s is 48 and u is 2, so grid point (6, 6) lies 12 right of and 12 below
    // the square's corner.
    const double u = s / 24.0; // drawn on a 24-unit grid
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    // Corner marks of three grid points each (x, y of each point in turn).
    auto corners = [&](const std::array<std::array<double, 6>, 4>& marks) {
        QPainterPath path;
        for (const auto& m : marks) {
            path.moveTo(pt(m[0], m[1]));
            path.lineTo(pt(m[2], m[3]));
            path.lineTo(pt(m[4], m[5]));
        }
        p.drawPath(path);
    };

    switch (glyph) {
    case KitGlyph::close:
        p.drawLine(pt(6, 6), pt(18, 18));
        p.drawLine(pt(18, 6), pt(6, 18));
        break;
    case KitGlyph::maximize:
        // Four corners pointing outwards.
        corners({{{3, 8, 3, 3, 8, 3}, {16, 3, 21, 3, 21, 8}, {21, 16, 21, 21, 16, 21}, {8, 21, 3, 21, 3, 16}}});
        break;
    case KitGlyph::restore:
        // Four corners pointing inwards.
        corners({{{3, 8, 8, 8, 8, 3}, {16, 3, 16, 8, 21, 8}, {21, 16, 16, 16, 16, 21}, {8, 21, 8, 16, 3, 16}}});
        break;
    case KitGlyph::search:
        p.drawEllipse(QRectF(pt(3.5, 3.5), pt(17.5, 17.5)));
        p.drawLine(pt(15.5, 15.5), pt(21, 21));
        break;
    case KitGlyph::refresh: {
        const QRectF arc(pt(4, 4), pt(20, 20));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: the
        // arc runs from 60 to 330 degrees and leaves a quarter open.
        p.drawArc(arc, 60 * 16, 270 * 16);
        // Arrow head where the arc starts, pointing clockwise.
        const double a = 60 * M_PI / 180;
        // The sine is subtracted because y grows downwards: at 60 degrees the tip is at about (16,
        // 5.07) on the grid.
        const QPointF tip = pt(12 + 8 * std::cos(a), 12 - 8 * std::sin(a));
        const QPointF dir(std::sin(a), std::cos(a)); // clockwise tangent
        // Each barb is the reversed tangent turned 0.6 radians, about 34 degrees, to one side, and
        // is 5 units long.
        for (double turn : {0.6, -0.6}) {
            const double c = std::cos(turn), sn = std::sin(turn);
            const QPointF back(-(dir.x() * c - dir.y() * sn), -(dir.x() * sn + dir.y() * c));
            p.drawLine(tip, tip + back * 5 * u);
        }
        break;
    }
    }
    p.restore();
}

QIcon kitGlyphIcon(KitGlyph glyph, const QColor& color, int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // At a ratio of 2 a size of 20 gives 40 by 40 device pixels, while the painting below still
    // counts in 20 units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintKitGlyph(p, glyph, QRectF(1, 1, size - 2, size - 2), color);
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}
