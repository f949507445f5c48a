#pragma once

#include "ui/theme/admin_theme.h"
#include "ui/theme/app_theme_data.h"

#include <QPalette>
#include <QString>

// The program's style: fonts, corner radii, the page gutter, and the page
// theme applied to the whole application. Applying sets the application
// palette and style sheet, which restyles every open window at once.
class AppStyle {
public:
    static double containerRadius() { return _containerRadius; }
    static double cardRadius() { return _cardRadius; }
    static double buttonRadius() { return _buttonRadius; }
    // The page gutter: outer insets and gaps of screens (24).
    static double pageSpacing() { return _pageSpacing; }

    // At start-up, after the stored settings were read: initMyStyle, the bar
    // colours for the current mode, the page theme applied to the
    // application, and the theme applier installed in ThemeCustomizer.
    static void init();
    // Fonts (Inter for text, the icon font), radii 4, gutter 24.
    static void initMyStyle();
    // Hook run on every theme notification before the root restyles.
    static void changeMyTheme();

    // Sets the application style (the platform's, drawing with the shared
    // palette: PaletteSharingStyle), palette and style sheet from the theme in
    // force.
    static void applyToApplication();

    static QPalette paletteFor(const AppThemeData& theme);
    static QString styleSheetFor(const AppThemeData& theme, const AdminTheme& admin);

private:
    static inline double _containerRadius = 4;
    static inline double _cardRadius = 4;
    static inline double _buttonRadius = 4;
    static inline double _pageSpacing = 24;
};
