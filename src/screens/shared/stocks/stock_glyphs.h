#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The line glyphs of the stock screens, stroked inside a square box.
enum class StockGlyph {
    chevronRight,
    chevronDown,
    stock,        // a warehouse
    provider,     // a supplier's stock (a lorry)
    organisation, // a stock without a level (an office block)
    add,
    move,
    edit,
    lock,
    unlock,
    remove,
    transfer,
    inventory,
    save,
    csvAdd,
    csvInventory,
    refresh,
};

void paintStockGlyph(QPainter& painter, StockGlyph glyph, const QRectF& box, const QColor& color,
                     double stroke = 1.7);
