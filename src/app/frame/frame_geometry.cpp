/*
 * Works out a page viewport and a menu position from plain sizes, keeping no state between calls.
 */
#include "app/frame/frame_geometry.h"

#include <algorithm>

FrameGeometry::Viewport FrameGeometry::viewportFallback(const QSizeF& window, double bottomInset)
{
    const double w = window.width();
    const double h = window.height();
    const double available = h + bottomInset;
    const bool landscape = w >= available;
    const double minW = landscape ? 400.0 : 300.0;
    const double minH = landscape ? 300.0 : 400.0;
    if (w >= minW && available >= minH) {
        return {window, 1.0, false};
    }
    // Each side grows only up to its minimum: a 200 by 300 window with no inset is portrait, so it
    // is laid out at 300 by 400 and scaled by min(0.667, 0.75) = 0.667.
    const QSizeF layout(std::max(w, minW), std::max(h, minH));
    double scale = 1.0;
    if (layout.width() > 0 && layout.height() > 0) {
        scale = std::min(w / layout.width(), h / layout.height());
    }
    return {layout, std::max(scale, 0.0), true};
}

std::optional<QPointF> FrameGeometry::accountMenuPosition(const QRectF& button, const QSizeF& overlay)
{
    if (button.isEmpty() || overlay.isEmpty()) {
        return std::nullopt;
    }
    double left = button.right() - accountMenuWidth;
    if (left + accountMenuWidth > overlay.width() - 8) {
        left = overlay.width() - 8 - accountMenuWidth;
    }
    // The left margin is applied last, so it wins when the overlay is too narrow for both margins.
    if (left < 8) {
        left = 8;
    }
    return QPointF(left, button.bottom() + 6);
}
