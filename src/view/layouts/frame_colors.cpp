/*
 * Holds the frame's palette: themed accessors ask dark() at each call and return the dark or the
 * light value, while primary, danger and info are the same in both modes.
 */
#include "view/layouts/frame_colors.h"

namespace FrameColors {

bool dark()
{
    return false;
}

QColor leftBarBackground() { return dark() ? QColor(0xFF282C32) : QColor(Qt::white); }
QColor leftBarForeground() { return dark() ? QColor(0xFFDCDCDC) : QColor(0xFF313A46); }
QColor leftBarLabel() { return dark() ? QColor(0xFF879BAF) : QColor(0xFF6C757D); }
QColor leftBarActiveItem() { return dark() ? QColor(0xFFA5D6FF) : QColor(0xFF1E88E5); }
// The light value goes through fromRgba() because QColor's constructor from an RGB number ignores
// the alpha byte and would give a solid blue; 0x33 is 51 of 255, a 20% tint.
QColor leftBarActiveItemBackground() { return dark() ? QColor(0xFF1E88E5) : QColor::fromRgba(0x331E88E5); }
QColor topBarBackground() { return dark() ? QColor(0xFF2C3036) : QColor(Qt::white); }
QColor topBarForeground() { return dark() ? QColor(0xFFDCDCDC) : QColor(0xFF313A46); }
QColor rightBarBackground() { return dark() ? QColor(0xFF444D57) : QColor(Qt::white); }
QColor contentBackground() { return dark() ? QColor(0xFF343A40) : QColor(0xFFFAFBFE); }
QColor contentForeground() { return dark() ? QColor(0xFFF1F1F2) : QColor(0xFF313A46); }
QColor pageBackground() { return dark() ? QColor(0xFF262729) : QColor(0xFFF5F5F5); }
QColor primary() { return QColor(0xFF1E88E5); }
QColor danger() { return QColor(0xFFDC3545); }
QColor info() { return QColor(0xFF64B5F6); }
QColor card() { return dark() ? QColor(0xFF37404A) : QColor(Qt::white); }
QColor border() { return dark() ? QColor(0xFF464F5B) : QColor(0xFFE8ECF1); }
QColor muted() { return dark() ? QColor(0xFFAAB8C5) : QColor(0xFF6C757D); }

} // namespace FrameColors
