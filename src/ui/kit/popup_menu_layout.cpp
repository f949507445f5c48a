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
    // Wider than the room: moved left (to the margin at most) rather than
    // cut at the window's right edge.
    const double width = std::max(0.0, preferred.width());
    const double left = std::max(std::min(margin, room.left()), std::min(room.left(), room.right() - width));
    return QRectF(QPointF(left, room.top()),
        QSizeF(std::min(width, room.right() - left), std::clamp(preferred.height(), 0.0, room.height())));
}
