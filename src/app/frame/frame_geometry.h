#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Pure geometry of the window and the page frame, kept apart from the
// widgets so that it can be checked as tables.
struct FrameGeometry {
    // The frame is narrow below this width (the width classes xs and sm).
    static constexpr double wideMinWidth = 769.0;
    static constexpr double leftBarWidth = 250.0;
    static constexpr double leftBarCondensedWidth = 60.0;
    static constexpr double topBarHeight = 60.0;
    static constexpr double pageSpacing = 24.0;
    static constexpr double accountMenuWidth = 240.0;
    static constexpr double accountMenuHeight = 249.0;

    static bool isWide(double width) { return width >= wideMinWidth; }

    // The minimum logical viewport of every page: a window smaller than it
    // lays the page out at the minimum and scales it down to fit.
    struct Viewport {
        QSizeF layoutSize; // the size the page is laid out at
        double scale = 1.0; // uniform scale applied to fit the window
        bool scaled = false;
    };
    static Viewport viewportFallback(const QSizeF& window, double bottomInset = 0.0);

    // Where the top bar's account menu opens, below the button's right
    // edge and kept 8 inside the overlay; none while nothing has a size.
    static std::optional<QPointF> accountMenuPosition(const QRectF& button, const QSizeF& overlay);
};
