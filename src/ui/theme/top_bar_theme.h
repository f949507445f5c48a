/*
 * Pairs the top bar's background and foreground colours, comparable as a whole, with fixed light
 * and dark sets whose values are listed in field order.
 */
#pragma once

#include <QColor>

// Colours of the top bar.
struct TopBarTheme {
    QColor background;
    QColor onBackground;

    bool operator==(const TopBarTheme&) const = default;

    static TopBarTheme lightTopBarTheme() { return {QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF313A46)}; }
    static TopBarTheme darkTopBarTheme() { return {QColor::fromRgba(0xFF2C3036), QColor::fromRgba(0xFFDCDCDC)}; }
};
