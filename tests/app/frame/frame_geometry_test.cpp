/*
 * Pins down the frame's layout arithmetic as pure functions of sizes: the width at which the wide
 * layout starts, the scaled layout for windows that are too small, and where the account menu
 * opens.
 */
#include "app/frame/frame_geometry.h"

#include <gtest/gtest.h>

TEST(FrameGeometry, WideFromSevenHundredSixtyNine)
{
    EXPECT_FALSE(FrameGeometry::isWide(768));
    EXPECT_FALSE(FrameGeometry::isWide(768.9));
    EXPECT_TRUE(FrameGeometry::isWide(769));
}

TEST(FrameGeometry, ViewportFallback)
{
    struct Case {
        QSizeF window;
        QSizeF layout;
        bool scaled;
        double scale;
    };
    // Each layout side is the larger of the window side and its minimum, and the scale is the
    // smaller of the two ratios. For 350x250 these are 350/400 = 0.875 and 250/300 = 0.833, so
    // 0.833 is used.
    const Case cases[] = {
        {{350, 250}, {400, 300}, true, 250.0 / 300.0}, // landscape below the minimum
        {{280, 600}, {300, 600}, true, 280.0 / 300.0}, // portrait below the minimum width
        {{1200, 800}, {1200, 800}, false, 1.0},
        {{400, 300}, {400, 300}, false, 1.0}, // exactly the minimum
        {{500, 100}, {500, 300}, true, 100.0 / 300.0},
    };
    for (const auto& c : cases) {
        const auto v = FrameGeometry::viewportFallback(c.window);
        EXPECT_EQ(v.layoutSize, c.layout) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(v.scaled, c.scaled);
        EXPECT_DOUBLE_EQ(v.scale, c.scale);
    }
}

TEST(FrameGeometry, AccountMenuPlacement)
{
    struct Case {
        QRectF button;
        QSizeF overlay;
        QPointF pos;
    };
    const Case cases[] = {
        {{600, 10, 100, 40}, {1200, 800}, {460, 56}},  // right edge - 240, bottom + 6
        {{1100, 10, 96, 40}, {1200, 800}, {952, 56}},  // near the right edge: 8 from it
        {{10, 10, 50, 40}, {250, 400}, {8, 56}},       // narrower than 256: left edge 8
        {{0, 0, 100, 40}, {1000, 700}, {8, 46}},       // would start left of 8
    };
    for (const auto& c : cases) {
        const auto p = FrameGeometry::accountMenuPosition(c.button, c.overlay);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, c.pos) << c.button.x();
    }
    // An empty button or overlay gives no position at all.
    EXPECT_FALSE(FrameGeometry::accountMenuPosition({0, 0, 0, 0}, {100, 100}).has_value());
    EXPECT_FALSE(FrameGeometry::accountMenuPosition({0, 0, 10, 10}, {0, 0}).has_value());
}
