#pragma once

#include <QColor>

// Colours of the settings drawer, also used by CustomSwitch.
struct RightBarTheme {
    QColor background;   // also the track of a switch that is off
    QColor onBackground; // knob and border of a switch that is off
    QColor activeSwitchBorderColor;

    bool operator==(const RightBarTheme&) const = default;

    static RightBarTheme lightRightBarTheme()
    {
        return {QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFDEE2E6), QColor::fromRgba(0x773A86FF)};
    }
    static RightBarTheme darkRightBarTheme()
    {
        return {QColor::fromRgba(0xFF444D57), QColor::fromRgba(0xFF515A65), QColor::fromRgba(0xFF3A86FF)};
    }
};
