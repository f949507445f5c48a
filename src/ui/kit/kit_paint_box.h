#pragma once

#include <QRectF>

class QColor;
class QPainter;
class QPen;

// Fills a box rounded by `radius` (or the ellipse in it) and outlines it
// with `border`, the stroke kept inside `box`. Returns the shape drawn, for
// anything painted over it.
QRectF kitPaintBox(QPainter& painter, const QRectF& box, const QPen& border, const QColor& fill, double radius,
                   bool circle = false);
