#include "ui/kit/popup_menu_layout.h"

#include <algorithm>

namespace {
double clampTo(double v, double lo, double hi)
{
    // Like qBound: a window too small for both margins keeps the lower one.
    return std::max(lo, std::min(v, hi));
}
} // namespace

QRectF PopupMenuLayout::room(const QRectF& button, const QSizeF& window, const QMarginsF& insets, double dx, double dy)
{
    const double top = std::max(button.top() + button.height() + dy, insets.top() + margin);
    const double left = clampTo(button.left() + dx, margin, window.width() - margin);
    const double maxWidth = clampTo(window.width() - left - margin, 0.0, window.width());
    const double maxHeight = clampTo(window.height() - top - insets.bottom() - margin, 0.0, window.height());
    return QRectF(left, top, maxWidth, maxHeight);
}

QRectF PopupMenuLayout::place(const QRectF& room, const QSizeF& preferred)
{
    return QRectF(room.topLeft(),
        QSizeF(std::clamp(preferred.width(), 0.0, room.width()), std::clamp(preferred.height(), 0.0, room.height())));
}
