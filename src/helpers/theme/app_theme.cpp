/*
 * Builds a light and a dark colour table and keeps a copy of the one in force. Both tables are
 * built on first request and stay fixed, while theme() hands out a separate copy that setTheme()
 * overwrites. If nothing has been set by the first theme() call, the mode held by ThemeCustomizer
 * picks the table. References from theme() point at that one shared slot, so what they show
 * changes when setTheme() runs.
 */
#include "helpers/theme/app_theme.h"

#include <optional>

namespace {

// Keeps the top byte as alpha, which the plain QColor(QRgb) constructor would ignore: 0x61000000
// becomes black at alpha 97 of 255.
QColor argb(QRgb v)
{
    return QColor::fromRgba(v);
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

AppThemeData buildLight()
{
    AppThemeData t;
    t.dark = false;
    t.primaryColor = AppTheme::primaryColor();
    // The values are matched by position, so their order matters.
    t.colorScheme = AppColorScheme{false, argb(0xFF0061A4), argb(0xFFFFFFFF), argb(0xFFD1E4FF), argb(0xFF535F70),
        argb(0xFFFDFCFF), argb(0xFF1A1C1E), argb(0xFF73777F), argb(0xFF000000), argb(0xFFBA1A1A)};
    t.scaffoldBackground = argb(0xFFF5F5F5);
    t.canvas = Qt::transparent;
    t.appBarBackground = argb(0xFFF5F5F5);
    t.appBarIcons = argb(0xFF495057);
    t.card = argb(0xFFFFFFFF);
    t.divider = argb(0xFFDDDDDD);
    t.fabForeground = argb(0xFFEEEEEE);
    t.fabSplash = withAlpha(argb(0xFFEEEEEE), 100);
    t.tabSelected = t.primaryColor;
    t.tabUnselected = argb(0xFF495057);
    t.sliderActive = t.primaryColor;
    t.sliderInactive = withAlpha(t.primaryColor, 140);
    t.sliderTick = argb(0xFFFFCDD2);
    t.sliderValueText = argb(0xFFEEEEEE);
    t.checkboxFill = t.primaryColor;
    t.checkboxTick = argb(0xFFFFFFFF);
    t.switchThumbSelected = t.primaryColor;
    t.switchThumb = argb(0xFFFFFFFF);
    t.snackbarAction = argb(0xFFFFFFFF);
    t.splash = withAlpha(argb(0xFFFFFFFF), 100);
    t.pressedTint = argb(0xFFEEEEEE);
    t.disabled = argb(0x61000000);
    return t;
}

AppThemeData buildDark()
{
    AppThemeData t;
    t.dark = true;
    t.primaryColor = AppTheme::primaryColor();
    t.colorScheme = AppColorScheme{true, argb(0xFF9ECAFF), argb(0xFF003258), argb(0xFF00497D), argb(0xFFBBC7DB),
        argb(0xFF262729), argb(0xFFD7D7D7), argb(0xFF8D9199), argb(0xFF000000), argb(0xFFFFB4AB)};
    t.scaffoldBackground = argb(0xFF262729);
    t.canvas = Qt::transparent;
    t.appBarBackground = argb(0xFF262729);
    t.appBarIcons = argb(0xFFD7D7D7);
    t.card = argb(0xFF1B1B1C);
    t.divider = argb(0xFF393A41);
    t.fabForeground = argb(0xFFFFFFFF);
    t.fabSplash = withAlpha(argb(0xFFFFFFFF), 100);
    t.tabSelected = t.primaryColor;
    t.tabUnselected = argb(0xFF495057);
    t.sliderActive = t.primaryColor;
    t.sliderInactive = withAlpha(t.primaryColor, 100);
    t.sliderTick = argb(0xFFFFCDD2);
    t.sliderValueText = argb(0xFFFFFFFF);
    // Taken from the scheme, not from t.primaryColor as in the light table, so colorScheme must be
    // filled before this line.
    t.checkboxFill = t.colorScheme.primary;
    t.checkboxTick = t.colorScheme.onPrimary;
    t.switchThumbSelected = t.colorScheme.primary;
    t.switchThumb = argb(0xFFBDBDBD);
    t.snackbarAction = t.colorScheme.primary;
    t.splash = withAlpha(argb(0xFFFFFFFF), 100);
    t.pressedTint = argb(0xFF47484B);
    t.disabled = argb(0xFFA3A3A3);
    return t;
}

// A function-local static is created on first use, so it is ready whenever the first caller
// arrives. Empty means no theme has been chosen yet.
std::optional<AppThemeData>& inForce()
{
    static std::optional<AppThemeData> theme;
    return theme;
}

} // namespace

const AppThemeData& AppTheme::lightTheme()
{
    static const AppThemeData t = buildLight();
    return t;
}

const AppThemeData& AppTheme::darkTheme()
{
    static const AppThemeData t = buildDark();
    return t;
}

const AppThemeData& AppTheme::theme()
{
    auto& t = inForce();
    if (!t) {
        // Copies the table into the slot, so later calls no longer look at ThemeCustomizer.
        t = getThemeFromThemeMode(ThemeCustomizer::instance().theme);
    }
    return *t;
}

void AppTheme::setTheme(const AppThemeData& theme)
{
    inForce() = theme;
}

// Each mode other than dark counts as light.
ThemeMode AppTheme::resolvedMode(ThemeMode mode)
{
    return mode == ThemeMode::dark ? ThemeMode::dark : ThemeMode::light;
}

const AppThemeData& AppTheme::getThemeFromThemeMode(ThemeMode mode)
{
    return resolvedMode(mode) == ThemeMode::dark ? darkTheme() : lightTheme();
}
