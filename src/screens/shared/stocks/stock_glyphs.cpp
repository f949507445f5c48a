/*
 * Draws the stock screens' icons as stroked lines straight onto a painter. Every shape is written
 * in fractions of its box, 0, 0 being the top left and 1, 1 the bottom right; small helpers turn
 * the fractions into painter coordinates, and one switch picks the strokes for each glyph. The pen
 * is set once before the switch, and the helpers draw with whatever state the painter then holds.
 * Stroke width and corner radii do not scale with the box.
 */
#include "screens/shared/stocks/stock_glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Maps a fraction to a point: in a 16 by 16 box at 10, 20, the fraction 0.5, 0.25 gives 18, 24.
QPointF at(const QRectF& b, double x, double y)
{
    return {b.left() + b.width() * x, b.top() + b.height() * y};
}

void line(QPainter& p, const QRectF& b, double x1, double y1, double x2, double y2)
{
    p.drawLine(at(b, x1, y1), at(b, x2, y2));
}

// Goes through one path rather than separate lines, so the pen's round join applies at the
// corners; `closed` adds the edge back to the first point.
void poly(QPainter& p, const QRectF& b, std::initializer_list<std::pair<double, double>> pts, bool closed)
{
    QPainterPath path;
    bool first = true;
    for (const auto& [x, y] : pts) {
        if (first)
            path.moveTo(at(b, x, y));
        else
            path.lineTo(at(b, x, y));
        first = false;
    }
    if (closed)
        path.closeSubpath();
    p.drawPath(path);
}

// `w` and `h` are extents, not the far corner: 0.32, 0.55, 0.36, 0.33 ends at 0.68, 0.88.
QRectF sub(const QRectF& b, double x, double y, double w, double h)
{
    return {at(b, x, y), QSizeF(b.width() * w, b.height() * h)};
}

void sheet(QPainter& p, const QRectF& b)
{
    poly(p, b, {{0.22, 0.1}, {0.62, 0.1}, {0.8, 0.28}, {0.8, 0.9}, {0.22, 0.9}}, true);
}

} // namespace

void paintStockGlyph(QPainter& p, StockGlyph glyph, const QRectF& box, const QColor& color, double stroke)
{
    // Paired with the restore at the end, so the caller's pen, brush and render hints come back; a
    // case that returned early would leak them.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Closed shapes would otherwise be filled with the caller's brush.
    p.setBrush(Qt::NoBrush);
    const QRectF& b = box;
    switch (glyph) {
    case StockGlyph::chevronRight:
        poly(p, b, {{0.4, 0.25}, {0.65, 0.5}, {0.4, 0.75}}, false);
        break;
    case StockGlyph::chevronDown:
        poly(p, b, {{0.25, 0.4}, {0.5, 0.65}, {0.75, 0.4}}, false);
        break;
    case StockGlyph::stock:
        poly(p, b, {{0.1, 0.42}, {0.5, 0.15}, {0.9, 0.42}, {0.9, 0.88}, {0.1, 0.88}}, true);
        p.drawRect(sub(b, 0.32, 0.55, 0.36, 0.33));
        // The lines at 0.66 and 0.77 split the door, 0.55 to 0.88, into three equal bands.
        line(p, b, 0.32, 0.66, 0.68, 0.66);
        line(p, b, 0.32, 0.77, 0.68, 0.77);
        break;
    case StockGlyph::provider:
        p.drawRect(sub(b, 0.06, 0.28, 0.54, 0.42));
        poly(p, b, {{0.6, 0.4}, {0.78, 0.4}, {0.94, 0.56}, {0.94, 0.7}, {0.6, 0.7}}, false);
        // This overload takes a centre and radii, so the wheels reach from 0.70 to 0.86 and touch
        // the lorry's lower edge.
        p.drawEllipse(at(b, 0.26, 0.78), b.width() * 0.08, b.height() * 0.08);
        p.drawEllipse(at(b, 0.76, 0.78), b.width() * 0.08, b.height() * 0.08);
        break;
    case StockGlyph::organisation:
        p.drawRect(sub(b, 0.2, 0.12, 0.6, 0.78));
        for (double y : {0.28, 0.46, 0.64}) {
            line(p, b, 0.35, y, 0.42, y);
            line(p, b, 0.58, y, 0.65, y);
        }
        break;
    case StockGlyph::add:
        line(p, b, 0.5, 0.2, 0.5, 0.8);
        line(p, b, 0.2, 0.5, 0.8, 0.5);
        break;
    case StockGlyph::move:
        poly(p, b, {{0.12, 0.3}, {0.4, 0.3}, {0.5, 0.4}, {0.88, 0.4}, {0.88, 0.82}, {0.12, 0.82}}, true);
        line(p, b, 0.36, 0.61, 0.64, 0.61);
        poly(p, b, {{0.56, 0.53}, {0.64, 0.61}, {0.56, 0.69}}, false);
        break;
    case StockGlyph::edit:
        poly(p, b, {{0.2, 0.8}, {0.22, 0.64}, {0.66, 0.2}, {0.8, 0.34}, {0.36, 0.78}}, true);
        line(p, b, 0.58, 0.28, 0.72, 0.42);
        break;
    case StockGlyph::lock:
    case StockGlyph::unlock:
        p.drawRoundedRect(sub(b, 0.2, 0.45, 0.6, 0.42), 2, 2);
        // Arc angles are sixteenths of a degree, anticlockwise from three o'clock, so 0 to 180 *
        // 16 strokes only the upper half of the ellipse.
        if (glyph == StockGlyph::lock)
            p.drawArc(sub(b, 0.32, 0.14, 0.36, 0.56), 0, 180 * 16);
        else
            p.drawArc(sub(b, 0.46, 0.1, 0.36, 0.5), 0, 180 * 16);
        line(p, b, 0.32, 0.42, 0.32, 0.45);
        break;
    case StockGlyph::remove:
        line(p, b, 0.18, 0.26, 0.82, 0.26);
        poly(p, b, {{0.27, 0.26}, {0.32, 0.88}, {0.68, 0.88}, {0.73, 0.26}}, false);
        poly(p, b, {{0.4, 0.26}, {0.42, 0.14}, {0.58, 0.14}, {0.6, 0.26}}, false);
        line(p, b, 0.44, 0.42, 0.45, 0.74);
        line(p, b, 0.56, 0.42, 0.55, 0.74);
        break;
    case StockGlyph::transfer:
        line(p, b, 0.14, 0.36, 0.82, 0.36);
        poly(p, b, {{0.68, 0.22}, {0.82, 0.36}, {0.68, 0.5}}, false);
        line(p, b, 0.86, 0.66, 0.18, 0.66);
        poly(p, b, {{0.32, 0.52}, {0.18, 0.66}, {0.32, 0.8}}, false);
        break;
    case StockGlyph::inventory:
        p.drawRoundedRect(sub(b, 0.2, 0.16, 0.6, 0.74), 2, 2);
        poly(p, b, {{0.32, 0.4}, {0.4, 0.48}, {0.54, 0.34}}, false);
        line(p, b, 0.32, 0.66, 0.68, 0.66);
        break;
    case StockGlyph::save:
        line(p, b, 0.5, 0.14, 0.5, 0.62);
        poly(p, b, {{0.32, 0.45}, {0.5, 0.63}, {0.68, 0.45}}, false);
        poly(p, b, {{0.16, 0.64}, {0.16, 0.86}, {0.84, 0.86}, {0.84, 0.64}}, false);
        break;
    case StockGlyph::csvAdd:
        sheet(p, b);
        line(p, b, 0.51, 0.4, 0.51, 0.74);
        line(p, b, 0.34, 0.57, 0.68, 0.57);
        break;
    case StockGlyph::csvInventory:
        sheet(p, b);
        poly(p, b, {{0.36, 0.56}, {0.46, 0.67}, {0.66, 0.44}}, false);
        break;
    case StockGlyph::refresh: {
        // Starts at 40 degrees and sweeps 280, leaving an 80 degree gap on the right; the
        // arrowhead's corner sits close to the start, near 0.75, 0.29.
        p.drawArc(sub(b, 0.18, 0.18, 0.64, 0.64), 40 * 16, 280 * 16);
        poly(p, b, {{0.74, 0.14}, {0.76, 0.32}, {0.58, 0.32}}, false);
        break;
    }
    }
    p.restore();
}
