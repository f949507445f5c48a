#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The few line glyphs the kit draws itself (window controls, search,
// refresh), stroked in the given colour inside a square.
enum class KitGlyph { close, maximize, restore, search, refresh };

void paintKitGlyph(QPainter& painter, KitGlyph glyph, const QRectF& box, const QColor& color, double stroke = 1.6);

// The glyph as an icon (a line edit's leading search mark, for example),
// drawn `size` pixels square at the screen's pixel ratio.
QIcon kitGlyphIcon(KitGlyph glyph, const QColor& color, int size = 20);
