/*
 * Bundles the left navigation's colours into one value that can be compared as a whole, with a
 * ready-made light and dark set.
 */
#pragma once

#include <QColor>

// Colours of the left navigation.
struct LeftBarTheme {
    QColor background;
    QColor onBackground;
    QColor labelColor; // section headings
    QColor activeItemColor;
    QColor activeItemBackground;

    bool operator==(const LeftBarTheme&) const = default;

    static LeftBarTheme lightLeftBarTheme()
    {
        // Filled by position, so reordering the fields silently swaps colours. The literals are
        // 0xAARRGGBB: alpha 0x33 is 51 of 255, a 20% tint of the active colour.
        return {QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF313A46), QColor::fromRgba(0xFF6C757D),
            QColor::fromRgba(0xFF1E88E5), QColor::fromRgba(0x331E88E5)};
    }
    static LeftBarTheme darkLeftBarTheme()
    {
        return {QColor::fromRgba(0xFF282C32), QColor::fromRgba(0xFFDCDCDC), QColor::fromRgba(0xFF879BAF),
            QColor::fromRgba(0xFFA5D6FF), QColor::fromRgba(0xFF1E88E5)};
    }
};
