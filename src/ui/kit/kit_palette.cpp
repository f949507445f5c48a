/*
 * Copies colours from the two theme sources into one value. The result does not follow later theme
 * changes, so callers that need the new colours must call current() again.
 */
#include "ui/kit/kit_palette.h"

#include "ui/theme/admin_theme.h"
#include "ui/theme/app_theme.h"

KitPalette KitPalette::current()
{
    const AppThemeData& theme = AppTheme::theme();
    const ContentTheme& content = AdminTheme::theme().contentTheme;
    KitPalette p;
    p.dark = theme.dark;
    p.primary = AppTheme::primaryColor();
    p.onPrimary = theme.colorScheme.onPrimary;
    p.surface = theme.colorScheme.surface;
    p.onSurface = theme.colorScheme.onSurface;
    p.card = theme.card;
    p.divider = theme.divider;
    p.outline = theme.colorScheme.outline;
    p.shadow = theme.colorScheme.shadow;
    p.contentBackground = content.background;
    p.contentText = content.onBackground;
    // Not read from the theme: one fixed colour for dark, one for light.
    p.fieldFill = theme.dark ? QColor::fromRgb(0x33, 0x3A, 0x45) : QColor::fromRgb(0xF1, 0xF5, 0xF9);
    return p;
}
