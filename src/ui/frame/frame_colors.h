#pragma once

#include <QColor>

// The colours of the page frame for the theme in force.
namespace FrameColors {
bool dark();
QColor leftBarBackground();
QColor leftBarForeground();
QColor leftBarLabel();
QColor leftBarActiveItem();
QColor leftBarActiveItemBackground();
QColor topBarBackground();
QColor topBarForeground();
QColor rightBarBackground();
QColor contentBackground();
QColor contentForeground();
QColor pageBackground();
QColor primary();
QColor danger();
QColor info();
QColor card();
QColor border();
QColor muted();
} // namespace FrameColors
