#include "ui/kit/form_modal_geometry.h"
#include "ui/kit/kit_clamp.h"
#include "ui/kit/modal_metrics.h"
#include "ui/kit/report_modal_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ModalMetrics phone(QSizeF size, double keyboard = 0, double bottomBar = 0, double topBar = 0)
{
    ModalMetrics m;
    m.raw.size = size;
    m.raw.viewInsets.bottom = keyboard;
    m.raw.viewPadding.bottom = bottomBar;
    m.raw.viewPadding.top = topBar;
    m.ambient = m.raw;
    return m;
}

} // namespace

TEST(KitClamp, EmptyRangeIsRefusedNotUndefined)
{
    EXPECT_EQ(kitClamp(5, 0, 10), 5.0);
    EXPECT_EQ(kitClamp(-1, 0, 10), 0.0);
    EXPECT_EQ(kitClamp(11, 0, 10), 10.0);
    EXPECT_EQ(kitClamp(3, 3, 3), 3.0);
    EXPECT_FALSE(kitClamp(5, 720, 700).has_value());
    EXPECT_FALSE(kitClamp(std::nan(""), 0, 1).has_value());
    EXPECT_EQ(kitClampOr(5, 720, 700, 42), 42.0);
}

TEST(ModalMetrics, KeyboardAndSafeSizes)
{
    // Tablet/desktop view: bottom bar and keyboard are subtracted.
    ModalMetrics tablet = phone({1024, 768}, 300, 20, 24);
    EXPECT_EQ(modalKeyboardInset(tablet), 300);
    EXPECT_EQ(modalSafeSize(tablet), QSizeF(1024, 768 - 24 - 20 - 300));

    // Phone: neither the bottom area nor the keyboard is subtracted.
    ModalMetrics p = phone({390, 844}, 300, 34, 47);
    EXPECT_EQ(modalSafeSize(p), QSizeF(390, 844 - 47));
    EXPECT_EQ(modalFloatingSafeSize(p), QSizeF(390, 844 - 300));

    // The larger of the raw and ambient keyboard insets counts.
    ModalMetrics ambientOnly = phone({390, 844});
    ambientOnly.ambient->viewInsets.bottom = 280;
    EXPECT_EQ(modalKeyboardInset(ambientOnly), 280);
    EXPECT_EQ(modalContentBottomInset(ambientOnly), 280);
}

TEST(ModalMetrics, PhoneKeyboardOpenOnlyInPortraitAbove24)
{
    EXPECT_TRUE(modalPhoneKeyboardOpen(phone({390, 844}, 25)));
    EXPECT_FALSE(modalPhoneKeyboardOpen(phone({390, 844}, 24)));
    EXPECT_FALSE(modalPhoneKeyboardOpen(phone({844, 390}, 300))); // landscape
    EXPECT_FALSE(modalPhoneKeyboardOpen(phone({1024, 768}, 300))); // not a phone
}

TEST(ModalMetrics, FloatingInsetPadding)
{
    // Keyboard hidden: the uncovered bottom system area plus the vertical inset.
    ModalMetrics hidden = phone({390, 844}, 0, 34, 47);
    EXPECT_EQ(modalFloatingInsetPadding(hidden), (ModalEdgeInsets{16, 12, 16, 34 + 12}));

    // The ambient area already excludes 20 of the 34: only 14 remain.
    ModalMetrics partly = hidden;
    partly.ambient->size = QSizeF(390, 844 - 47 - 20);
    EXPECT_EQ(modalFloatingInsetPadding(partly).bottom, 14 + 12);

    // Keyboard shown while the ambient metrics report none: its height.
    ModalMetrics shown = phone({390, 844}, 300, 34, 47);
    shown.ambient->viewInsets.bottom = 0;
    EXPECT_EQ(modalFloatingInsetPadding(shown, 10, 8), (ModalEdgeInsets{10, 8, 10, 300 + 8}));

    // Keyboard fully reported by the ambient metrics: the dialog layer adds
    // it itself, so the bottom system gap is used instead.
    ModalMetrics reported = phone({390, 844}, 300, 34, 47);
    EXPECT_EQ(modalFloatingInsetPadding(reported).bottom, 34 + 12);
}

TEST(ModalMetrics, KeepScrollViewportBottom)
{
    EXPECT_FALSE(keepScrollViewportBottom(100, 500, 500.5, 1000).has_value());
    EXPECT_EQ(keepScrollViewportBottom(100, 500, 200, 1000), 400.0);
    EXPECT_EQ(keepScrollViewportBottom(100, 500, 200, 350), 350.0);
    EXPECT_EQ(keepScrollViewportBottom(100, 200, 500, 1000), 0.0);
}

TEST(FormModalGeometry, WidthTable)
{
    struct Case {
        const char* name;
        QSizeF window;
        FormModalSizing sizing;
        double width;
        double margin;
        bool floating;
    };
    const Case cases[] = {
        {"wide card on a desktop", {1280, 800}, {760, 640, 720, 480}, 720, 28, false},
        {"wide card on a 600 view", {600, 900}, {760, 640, 720, 480}, 568, 16, true},
        {"min above max", {1280, 800}, {480, 520, std::nullopt, 260}, 480, 28, false},
        {"confirmation", {1280, 800}, {380, 320, std::nullopt, 260}, 320, 28, false},
        {"no room at all", {20, 800}, {380, 320, std::nullopt, 260}, 0, 16, true},
        {"about dialog", {1280, 800}, {520, 520, 460, 480}, 460, 28, false},
    };
    for (const Case& c : cases) {
        const FormModalLayout l = FormModalGeometry::layout(ModalMetrics::desktop(c.window), c.sizing);
        EXPECT_EQ(l.width, c.width) << c.name;
        EXPECT_EQ(l.margin, c.margin) << c.name;
        EXPECT_EQ(l.floating, c.floating) << c.name;
    }
}

TEST(FormModalGeometry, HeightBounds)
{
    const FormModalSizing sizing{640, 520, std::nullopt, 480};
    const FormModalLayout desktop = FormModalGeometry::layout(ModalMetrics::desktop({1280, 800}), sizing);
    EXPECT_EQ(desktop.maxHeight, 720);
    EXPECT_EQ(desktop.minHeight, 480);

    // A short window: the minimum height is capped by the maximum.
    const FormModalLayout shortWindow =
        FormModalGeometry::layout(ModalMetrics::desktop({1280, 640}), {640, 520, std::nullopt, 600});
    EXPECT_EQ(shortWindow.maxHeight, 576);
    EXPECT_EQ(shortWindow.minHeight, 576);

    // Floating: no minimum, and 0.9 of the height above the keyboard.
    const FormModalLayout floating = FormModalGeometry::layout(phone({390, 844}, 300), sizing);
    EXPECT_TRUE(floating.floating);
    EXPECT_EQ(floating.minHeight, 0);
    EXPECT_DOUBLE_EQ(floating.maxHeight, 0.9 * (844 - 300));
}

TEST(FormModalGeometry, DragStaysInsideTheSafeArea)
{
    const FormModalLayout l = FormModalGeometry::layout(ModalMetrics::desktop({1280, 800}), {380, 320, std::nullopt, 260});
    const QSizeF box(320, 300);
    // Half room: (1280-320)/2 = 480, (800-300)/2 = 250.
    EXPECT_EQ(FormModalGeometry::drag(l, {0, 0}, {100, -40}, box), QPointF(100, -40));
    EXPECT_EQ(FormModalGeometry::drag(l, {0, 0}, {5000, 5000}, box), QPointF(480, 250));
    EXPECT_EQ(FormModalGeometry::drag(l, {0, 0}, {-5000, -5000}, box), QPointF(-480, -250));
    // Not laid out yet: the offset passes unchanged.
    EXPECT_EQ(FormModalGeometry::drag(l, {0, 0}, {5000, 0}, std::nullopt), QPointF(5000, 0));
    // A box larger than the safe area: the step is refused.
    EXPECT_EQ(FormModalGeometry::drag(l, {10, 10}, {5, 5}, QSizeF(1300, 300)), QPointF(10, 10));
    // Mobile: dragging is ignored.
    const FormModalLayout mobile = FormModalGeometry::layout(ModalMetrics::desktop({700, 900}), {380, 320, std::nullopt, 260});
    EXPECT_EQ(FormModalGeometry::drag(mobile, {0, 0}, {50, 50}, box), QPointF(0, 0));
}

TEST(ReportModalGeometry, FirstPlacementTable)
{
    struct Case {
        const char* name;
        QSizeF window;
        ReportModalSizing sizing;
        QSizeF size;
        QPointF offset;
        bool maximized;
    };
    const Case cases[] = {
        {"report in 1280x720", {1280, 720}, {1100, 600, 240, 420, true}, {1100, 600}, {90, 60}, false},
        {"report in 1000x700", {1000, 700}, {1100, 600, 240, 420, true}, {984, 600}, {8, 50}, false},
        {"minimum above room", {700, 500}, {1100, 600, 800, 420, true}, {684, 484}, {8, 8}, false},
        {"fills a narrow screen", {400, 800}, {1100, 600, 240, 420, true}, {400, 800}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        ReportModalGeometry g(c.sizing);
        g.place(ModalMetrics::desktop(c.window));
        EXPECT_EQ(g.size(), c.size) << c.name;
        EXPECT_EQ(g.offset(), c.offset) << c.name;
        EXPECT_EQ(g.maximized(), c.maximized) << c.name;
    }
}

TEST(ReportModalGeometry, DragResizeMaximizeRestore)
{
    const ModalMetrics m = ModalMetrics::desktop({1280, 720});
    ReportModalGeometry g({1100, 600, 240, 420, true});
    g.place(m);

    // Dragging right stops at the right edge; the right edge then cannot grow.
    g.drag(m, {1000, 0});
    EXPECT_EQ(g.offset(), QPointF(180, 60));
    g.resizeRight(m, 50);
    EXPECT_EQ(g.size().width(), 1100);

    // The left edge keeps the right edge fixed.
    g.resizeLeft(m, -100);
    EXPECT_EQ(g.offset().x(), 80);
    EXPECT_EQ(g.size().width(), 1200);
    // ... and stops at the minimum width.
    g.resizeLeft(m, 5000);
    EXPECT_EQ(g.size().width(), 240);
    EXPECT_EQ(g.offset().x(), 1280 - 240);

    g.resizeBottom(m, -1000);
    EXPECT_EQ(g.size().height(), 420);
    g.resizeCorner(m, {-10, 10});
    EXPECT_EQ(g.size(), QSizeF(240, 430));

    const QPointF offsetBefore = g.offset();
    const QSizeF sizeBefore = g.size();
    g.toggleMaximize(m);
    EXPECT_TRUE(g.maximized());
    EXPECT_EQ(g.offset(), QPointF(8, 8));
    EXPECT_EQ(g.size(), QSizeF(1264, 704));
    EXPECT_FALSE(g.showsResizeHandles(m));
    EXPECT_FALSE(g.canDrag(m));
    g.drag(m, {-5, -5});
    EXPECT_EQ(g.offset(), QPointF(8, 8));
    g.toggleMaximize(m);
    EXPECT_FALSE(g.maximized());
    EXPECT_EQ(g.offset(), offsetBefore);
    EXPECT_EQ(g.size(), sizeBefore);
}

TEST(ReportModalGeometry, ResizeWithMinimumAboveRoomChangesNothing)
{
    // A 720 minimum width in a 700-wide safe area.
    const ModalMetrics m = ModalMetrics::desktop({700, 600});
    ReportModalGeometry g({900, 500, 720, 300, true});
    g.place(m);
    ASSERT_EQ(g.size().width(), 684);
    const QSizeF size = g.size();
    const QPointF offset = g.offset();
    for (double dx : {-30.0, 30.0}) {
        g.resizeRight(m, dx);
        g.resizeLeft(m, dx);
        EXPECT_EQ(g.size(), size) << dx;
        EXPECT_EQ(g.offset(), offset) << dx;
    }
    // The height still resizes.
    g.resizeBottom(m, -50);
    EXPECT_EQ(g.size().height(), 450);
}

TEST(ReportModalGeometry, FitAfterHostResize)
{
    ReportModalGeometry g({1100, 600, 240, 420, true});
    g.place(ModalMetrics::desktop({1280, 720}));
    // Narrower host: as wide as the room, moved back inside.
    g.fit(ModalMetrics::desktop({900, 720}));
    EXPECT_EQ(g.size(), QSizeF(884, 600));
    EXPECT_EQ(g.offset(), QPointF(16, 60));
    // Wider again: the window does not grow back.
    g.fit(ModalMetrics::desktop({1280, 720}));
    EXPECT_EQ(g.size(), QSizeF(884, 600));

    // A maximised window follows the room.
    g.toggleMaximize(ModalMetrics::desktop({1280, 720}));
    g.fit(ModalMetrics::desktop({1400, 900}));
    EXPECT_EQ(g.size(), QSizeF(1384, 884));
    EXPECT_TRUE(g.maximized());
}

TEST(ReportModalGeometry, PhoneModes)
{
    // Fill phone: full screen, counts as maximised, toggle does nothing.
    ReportModalGeometry fill({1100, 600, 240, 420, true});
    const ModalMetrics narrow = phone({400, 800}, 0);
    fill.place(narrow);
    EXPECT_TRUE(fill.fillsPhone(narrow));
    EXPECT_EQ(fill.outerMargin(narrow), 0);
    EXPECT_FALSE(fill.showsResizeHandles(narrow));
    fill.toggleMaximize(narrow);
    EXPECT_TRUE(fill.maximized());
    EXPECT_EQ(fill.size(), QSizeF(400, 800));

    // Compact phone: initial size in portrait, 0.88 of the room in landscape.
    ReportModalGeometry compact({560, 380, 320, 260, false});
    const ModalMetrics portrait = phone({390, 844});
    compact.place(portrait);
    compact.fit(portrait);
    EXPECT_TRUE(compact.isCompactPhone(portrait));
    EXPECT_FALSE(compact.showsMaximizeButton(portrait));
    EXPECT_EQ(compact.size(), QSizeF(390 - 32, 380));
    const ModalMetrics landscape = phone({844, 390});
    compact.fit(landscape);
    EXPECT_DOUBLE_EQ(compact.size().width(), 0.88 * (844 - 32));
    EXPECT_EQ(compact.size().height(), 380 > 390 - 24 ? 390 - 24 : 380);
    compact.drag(landscape, {10, 10});
    EXPECT_EQ(compact.offset(), QPointF(0, 0));
}
