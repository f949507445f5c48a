#pragma once

#include <QColor>

// The colour scheme of a page theme (generated from the seed colour
// 0xFF1E88E5; the dark one with its surface colours fixed).
struct AppColorScheme {
    bool dark = false;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor secondary;
    QColor surface;   // window backgrounds
    QColor onSurface; // default text, header glyphs, grips
    QColor outline;
    QColor shadow;
    QColor error;

    bool operator==(const AppColorScheme&) const = default;
};
