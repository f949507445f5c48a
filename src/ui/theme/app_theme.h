#pragma once

#include "ui/theme/app_theme_data.h"
#include "core/storage/theme_customizer.h"

#include <QColor>

// The page themes and the one in force.
class AppTheme {
public:
    static QColor primaryColor() { return QColor::fromRgba(0xFF1E88E5); }
    static Qt::LayoutDirection textDirection() { return _textDirection; }
    static void setTextDirection(Qt::LayoutDirection direction) { _textDirection = direction; }

    static const AppThemeData& lightTheme();
    static const AppThemeData& darkTheme();

    // The theme in force: computed from the theme settings on first use and
    // replaced by AppNotifier::updateTheme.
    static const AppThemeData& theme();
    static void setTheme(const AppThemeData& theme);

    // A stored "system" mode is shown as light, for the page and the bars
    // alike; light and dark stand for themselves.
    static ThemeMode resolvedMode(ThemeMode mode);
    static const AppThemeData& getThemeFromThemeMode(ThemeMode mode);

private:
    static inline Qt::LayoutDirection _textDirection = Qt::LeftToRight;
};
