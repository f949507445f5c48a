/*
 * Holds one colour set for the bars and the content, light at first, and replaces it whole when
 * the theme settings change.
 */
#include "ui/theme/admin_theme.h"

#include "ui/theme/app_theme.h"
#include "core/storage/theme_customizer.h"

namespace {
AdminTheme& current()
{
    static AdminTheme theme = AdminTheme::light();
    return theme;
}
} // namespace

AdminTheme AdminTheme::light()
{
    return {LeftBarTheme::lightLeftBarTheme(), TopBarTheme::lightTopBarTheme(), RightBarTheme::lightRightBarTheme(),
        ContentTheme::lightContentTheme()};
}

AdminTheme AdminTheme::dark()
{
    return {LeftBarTheme::darkLeftBarTheme(), TopBarTheme::darkTopBarTheme(), RightBarTheme::darkRightBarTheme(),
        ContentTheme::darkContentTheme()};
}

const AdminTheme& AdminTheme::theme()
{
    return current();
}

void AdminTheme::setTheme()
{
    // Assigns into the same static object, so references obtained earlier from theme() stay valid
    // and show the new colours.
    current() = AppTheme::resolvedMode(ThemeCustomizer::instance().theme) == ThemeMode::dark ? dark() : light();
}
