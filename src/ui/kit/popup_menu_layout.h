#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

// Where a popup menu opens below its button, as plain geometry:
// - top: the button's bottom plus the vertical offset, at least the top
//   inset plus 8;
// - left: the button's left plus the horizontal offset, kept between 8 and
//   the window width minus 8;
// - the room for the menu reaches to 8 before the right edge and to 8
//   above the bottom inset, never negative and never larger than the
//   window. The menu is never moved above its button.
// The menu's content is aligned to the room's top-left corner; content
// wider than the room moves left, to 8 from the window's left edge at most,
// and only what still does not fit is cut.
struct PopupMenuLayout {
    static constexpr double margin = 8.0;

    // The room (position and largest size) of the menu.
    static QRectF room(const QRectF& button, const QSizeF& window, const QMarginsF& insets, double dx, double dy);
    // The menu's rectangle for content that would like `preferred`.
    static QRectF place(const QRectF& room, const QSizeF& preferred);
};
