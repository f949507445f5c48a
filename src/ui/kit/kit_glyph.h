#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The few line glyphs the kit draws itself (window controls, search,
// refresh), stroked in the given colour inside a square.
enum class KitGlyph { close, maximize, restore, search, refresh };

void paintKitGlyph(QPainter& painter, KitGlyph glyph, const QRectF& box, const QColor& color, double stroke = 1.6);
