#pragma once

#include "ui/theme/app_color_scheme.h"

#include <QColor>

// One page theme: what every window and the standard controls are drawn
// with. AppStyle turns it into the application palette and style sheet.
struct AppThemeData {
    bool dark = false;
    QColor primaryColor;
    AppColorScheme colorScheme;
    QColor scaffoldBackground;
    QColor canvas;
    QColor appBarBackground;
    QColor appBarIcons;
    QColor card;
    QColor divider;
    int dividerThickness = 1;
    QColor fabForeground;
    QColor fabSplash;
    QColor tabSelected;
    QColor tabUnselected;
    QColor sliderActive;
    QColor sliderInactive;
    QColor sliderTick;
    QColor sliderValueText;
    QColor checkboxFill;
    QColor checkboxTick;
    QColor switchThumbSelected;
    QColor switchThumb;
    QColor snackbarAction;
    QColor splash;
    QColor pressedTint;
    QColor disabled;

    bool operator==(const AppThemeData&) const = default;
};
