#pragma once

#include <QColor>

// The colours the kit draws with, read from the theme in force.
struct KitPalette
{
    bool dark = false;
    QColor primary;          // the application's primary colour
    QColor onPrimary;        // label and spinner of filled buttons
    QColor surface;          // window backgrounds
    QColor onSurface;        // default text, header glyphs, grips
    QColor card;             // cards and containers
    QColor divider;          // borders and separators
    QColor outline;
    QColor shadow;
    QColor contentBackground; // the content area
    QColor contentText;       // text on the content background
    QColor fieldFill;         // filled text fields and chosen-item boxes of dialogs

    static KitPalette current();
};

inline QColor kitWithAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}
