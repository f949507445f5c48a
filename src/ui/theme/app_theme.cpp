/*
 * Builds the light and dark page themes from one table and keeps a separate copy of the one in
 * force. That copy is filled from the stored settings on the first theme() call, or earlier by
 * setTheme(). Mode decisions go through resolvedMode(), which AdminTheme also uses, so page and
 * bars agree.
 */
#include "ui/theme/app_theme.h"

#include <optional>

namespace {

QColor argb(QRgb v)
{
    // fromRgba keeps the alpha byte; the plain QColor(QRgb) constructor would make 0x61000000
    // opaque black.
    return QColor::fromRgba(v);
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Both page themes in one table: each value given as (light, dark).
AppThemeData buildTheme(bool dark)
{
    // Both arguments are evaluated whichever is chosen, so primaryColor and colorScheme must be
    // filled before the lines that pick from them.
    const auto pick = [dark](QColor light, QColor night) { return dark ? night : light; };
    AppThemeData t;
    t.dark = dark;
    t.primaryColor = AppTheme::primaryColor();
    // The values are positional and must follow the field order of AppColorScheme; swapping two
    // colours would still compile.
    t.colorScheme = dark ? AppColorScheme{true, argb(0xFF9ECAFF), argb(0xFF003258), argb(0xFF00497D), argb(0xFFBBC7DB),
                                          argb(0xFF262729), argb(0xFFD7D7D7), argb(0xFF8D9199), argb(0xFF000000),
                                          argb(0xFFFFB4AB)}
                         : AppColorScheme{false, argb(0xFF0061A4), argb(0xFFFFFFFF), argb(0xFFD1E4FF), argb(0xFF535F70),
                                          argb(0xFFFDFCFF), argb(0xFF1A1C1E), argb(0xFF73777F), argb(0xFF000000),
                                          argb(0xFFBA1A1A)};
    t.scaffoldBackground = pick(argb(0xFFF5F5F5), argb(0xFF262729));
    t.canvas = Qt::transparent;
    t.appBarBackground = pick(argb(0xFFF5F5F5), argb(0xFF262729));
    t.appBarIcons = pick(argb(0xFF495057), argb(0xFFD7D7D7));
    t.card = pick(argb(0xFFFFFFFF), argb(0xFF1B1B1C));
    t.divider = pick(argb(0xFFDDDDDD), argb(0xFF393A41));
    t.fabForeground = pick(argb(0xFFEEEEEE), argb(0xFFFFFFFF));
    t.fabSplash = withAlpha(pick(argb(0xFFEEEEEE), argb(0xFFFFFFFF)), 100);
    t.tabSelected = t.primaryColor;
    t.tabUnselected = argb(0xFF495057);
    t.sliderActive = t.primaryColor;
    // Alpha is out of 255: 100 is about 39% opaque in dark, 140 about 55% in light.
    t.sliderInactive = withAlpha(t.primaryColor, dark ? 100 : 140);
    t.sliderTick = argb(0xFFFFCDD2);
    t.sliderValueText = pick(argb(0xFFEEEEEE), argb(0xFFFFFFFF));
    // Light uses the fixed primary 0xFF1E88E5, dark the scheme's paler 0xFF9ECAFF with a dark
    // tick.
    t.checkboxFill = pick(t.primaryColor, t.colorScheme.primary);
    t.checkboxTick = pick(argb(0xFFFFFFFF), t.colorScheme.onPrimary);
    t.switchThumbSelected = pick(t.primaryColor, t.colorScheme.primary);
    t.switchThumb = pick(argb(0xFFFFFFFF), argb(0xFFBDBDBD));
    t.snackbarAction = pick(argb(0xFFFFFFFF), t.colorScheme.primary);
    t.splash = withAlpha(argb(0xFFFFFFFF), 100);
    t.pressedTint = pick(argb(0xFFEEEEEE), argb(0xFF47484B));
    // Light is black at alpha 0x61, or 97 of 255 (about 38%), so the background shows through;
    // dark is an opaque grey.
    t.disabled = pick(argb(0x61000000), argb(0xFFA3A3A3));
    return t;
}

std::optional<AppThemeData>& inForce()
{
    static std::optional<AppThemeData> theme;
    return theme;
}

} // namespace

const AppThemeData& AppTheme::lightTheme()
{
    static const AppThemeData t = buildTheme(false);
    return t;
}

const AppThemeData& AppTheme::darkTheme()
{
    static const AppThemeData t = buildTheme(true);
    return t;
}

const AppThemeData& AppTheme::theme()
{
    auto& t = inForce();
    if (!t) {
        t = getThemeFromThemeMode(ThemeCustomizer::instance().theme);
    }
    return *t;
}

void AppTheme::setTheme(const AppThemeData& theme)
{
    // Stores a copy. Once a theme is in force, references from theme() stay valid and show the new
    // values.
    inForce() = theme;
}

ThemeMode AppTheme::resolvedMode(ThemeMode mode)
{
    // Anything other than dark becomes light.
    return mode == ThemeMode::dark ? ThemeMode::dark : ThemeMode::light;
}

const AppThemeData& AppTheme::getThemeFromThemeMode(ThemeMode mode)
{
    return resolvedMode(mode) == ThemeMode::dark ? darkTheme() : lightTheme();
}
