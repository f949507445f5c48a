/*
 * Paints small line icons with strokes and no fill, scaled to the largest square centred in the
 * box. Shapes are given on a 24-unit grid that pt() maps to painter coordinates, while the stroke
 * width is used as given and does not scale with the box.
 */
#include "helpers/widgets/kit_glyph.h"

#include <QPainter>
#include <QPainterPath>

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
    // In a box 48 by 30, s is 30, the square starts 9 from the left and u is 1.25, so pt(6, 6)
    // lies 16.5 across and 7.5 down.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const double u = s / 24.0; // drawn on a 24-unit grid
    auto pt = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * u); };

    switch (glyph) {
    case KitGlyph::close:
        p.drawLine(pt(6, 6), pt(18, 18));
        p.drawLine(pt(18, 6), pt(6, 18));
        break;
    case KitGlyph::maximize: {
        // Four corners pointing outwards.
        QPainterPath path;
        path.moveTo(pt(3, 8)); path.lineTo(pt(3, 3)); path.lineTo(pt(8, 3));
        path.moveTo(pt(16, 3)); path.lineTo(pt(21, 3)); path.lineTo(pt(21, 8));
        path.moveTo(pt(21, 16)); path.lineTo(pt(21, 21)); path.lineTo(pt(16, 21));
        path.moveTo(pt(8, 21)); path.lineTo(pt(3, 21)); path.lineTo(pt(3, 16));
        p.drawPath(path);
        break;
    }
    case KitGlyph::restore: {
        // Four corners pointing inwards.
        QPainterPath path;
        path.moveTo(pt(3, 8)); path.lineTo(pt(8, 8)); path.lineTo(pt(8, 3));
        path.moveTo(pt(16, 3)); path.lineTo(pt(16, 8)); path.lineTo(pt(21, 8));
        path.moveTo(pt(21, 16)); path.lineTo(pt(16, 16)); path.lineTo(pt(16, 21));
        path.moveTo(pt(8, 21)); path.lineTo(pt(8, 16)); path.lineTo(pt(3, 16));
        p.drawPath(path);
        break;
    }
    case KitGlyph::search:
        // The circle has its centre at (10.5, 10.5) and radius 7, so the handle starting at 15.5
        // meets its rim.
        p.drawEllipse(QRectF(pt(3.5, 3.5), pt(17.5, 17.5)));
        p.drawLine(pt(15.5, 15.5), pt(21, 21));
        break;
    case KitGlyph::refresh: {
        const QRectF arc(pt(4, 4), pt(20, 20));
        // Qt counts sixteenths of a degree anticlockwise from three o'clock: the arc runs from 60
        // to 330 degrees and leaves a quarter open at the right.
        p.drawArc(arc, 60 * 16, 270 * 16);
        // Arrow head where the arc starts, pointing clockwise.
        const double a = 60 * M_PI / 180;
        // Sine is subtracted because y grows downwards; the tip lands at about (16, 5.07) on the
        // grid.
        const QPointF tip = pt(12 + 8 * std::cos(a), 12 - 8 * std::sin(a));
        const QPointF dir(std::sin(a), std::cos(a)); // clockwise tangent
        // Draws two strokes 5 units long, back from the tip, each turned 0.6 radians (about 34
        // degrees) to one side.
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
