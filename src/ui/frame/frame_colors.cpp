/*
 * Maps each colour role of the frame to a field of the theme objects. Nothing is stored here, so a
 * widget that calls these functions while painting needs only a repaint after a theme switch,
 * while one that writes a colour into a style sheet keeps the old value until the sheet is set
 * again.
 */
#include "ui/frame/frame_colors.h"

#include "ui/theme/admin_theme.h"
#include "ui/theme/app_theme.h"

namespace FrameColors {

bool dark()
{
    return AppTheme::theme().dark;
}

QColor leftBarBackground() { return AdminTheme::theme().leftBarTheme.background; }
QColor leftBarForeground() { return AdminTheme::theme().leftBarTheme.onBackground; }
QColor leftBarLabel() { return AdminTheme::theme().leftBarTheme.labelColor; }
QColor leftBarActiveItem() { return AdminTheme::theme().leftBarTheme.activeItemColor; }
QColor leftBarActiveItemBackground() { return AdminTheme::theme().leftBarTheme.activeItemBackground; }
QColor topBarBackground() { return AdminTheme::theme().topBarTheme.background; }
QColor topBarForeground() { return AdminTheme::theme().topBarTheme.onBackground; }
// Unlike the left and top bars, this one takes the general surface colour from AppTheme.
QColor rightBarBackground() { return AppTheme::theme().colorScheme.surface; }
QColor contentBackground() { return AdminTheme::theme().contentTheme.background; }
QColor contentForeground() { return AdminTheme::theme().contentTheme.onBackground; }
QColor pageBackground() { return AppTheme::theme().scaffoldBackground; }
QColor primary() { return AppTheme::theme().primaryColor; }
QColor danger() { return AdminTheme::theme().contentTheme.danger; }
QColor info() { return AdminTheme::theme().contentTheme.info; }
QColor card() { return AppTheme::theme().card; }
QColor border() { return AppTheme::theme().divider; }
QColor muted() { return AdminTheme::theme().contentTheme.title; }

} // namespace FrameColors
