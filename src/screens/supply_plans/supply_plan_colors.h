#pragma once

#include <QColor>

// The action colours of the supply-plan screen's toolbars and badges.
namespace SupplyPlanColors {
inline const QColor kGreen(0x2E, 0x7D, 0x32);
inline const QColor kBlue(0x1E, 0x88, 0xE5);
inline const QColor kOrange(0xEF, 0x6C, 0x00);
inline const QColor kRed(0xDC, 0x35, 0x45);
} // namespace SupplyPlanColors
