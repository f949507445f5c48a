/*
 * Checks where a popup menu is placed and how it opens, closes and is torn down. The placement
 * tests are pure arithmetic: the room is computed from the button, window, insets and offsets,
 * then content is fitted into it. The widget tests share a fixture that puts a menu near the right
 * edge of a 400x300 window, drives it with synthetic clicks and reads the result from the window's
 * overlay host and the list of reported open states.
 */
#include "ui/kit/custom_popup_menu.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/overlay_veil.h"
#include "ui/kit/popup_menu_layout.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

TEST(PopupMenuLayout, StaysInsideTheWindowNearEveryEdge)
{
    const QSizeF window(800, 600);
    const QMarginsF none;
    const struct {
        const char* label;
        QRectF button;
        QMarginsF insets;
        // dx is measured from the button's left edge, dy from its bottom edge.
        double dx, dy;
        // In "middle", left is 300 - 36 = 264 and top is 100 + 20 + 20 = 140; the room then runs
        // to 8 px short of the window, giving 792 - 264 = 528 by 592 - 140 = 452. Insets add to
        // that margin: a bottom inset of 50 ends the room at 542, so 542 - 418 leaves 124.
        QRectF room;
    } cases[] = {
        {"middle", {300, 100, 40, 20}, none, -36, 20, {264, 140, 528, 452}},
        {"right edge, negative offset", {780, 10, 18, 18}, none, -36, 20, {744, 48, 48, 544}},
        {"button past the right edge", {900, 10, 18, 18}, none, 0, 0, {792, 28, 0, 564}},
        {"left edge, negative offset", {4, 10, 18, 18}, none, -210, 0, {8, 28, 784, 564}},
        {"top edge, raised to the top inset", {300, -40, 18, 18}, QMarginsF(0, 30, 0, 0), 0, 0, {300, 38, 492, 554}},
        {"near the bottom: only the room below, never moved up", {300, 560, 18, 18}, QMarginsF(0, 0, 0, 10), 0, 4, {300, 582, 492, 0}},
        {"bottom inset cuts the height", {300, 400, 18, 18}, QMarginsF(0, 0, 0, 50), 0, 0, {300, 418, 492, 124}},
    };
    for (const auto& c : cases) {
        const QRectF room = PopupMenuLayout::room(c.button, window, c.insets, c.dx, c.dy);
        EXPECT_EQ(room, c.room) << c.label;
        EXPECT_GE(room.left(), 8) << c.label;
        // The tolerance absorbs floating-point rounding, since right() is computed as left plus
        // width.
        EXPECT_LE(room.right(), window.width() - 8 + 1e-9) << c.label;
    }
    // Content is aligned to the room's top-left corner; near the right edge it
    // moves left to show whole (the language menu by the window's edge), and
    // only what is wider than the window is cut.
    EXPECT_EQ(PopupMenuLayout::place({264, 140, 528, 452}, {200, 120}), QRectF(264, 140, 200, 120));
    // The room is only 48 wide, so the left edge moves back to 792 - 200 = 592.
    EXPECT_EQ(PopupMenuLayout::place({744, 48, 48, 544}, {200, 120}), QRectF(592, 48, 200, 120));
    EXPECT_EQ(PopupMenuLayout::place({744, 48, 48, 544}, {900, 120}), QRectF(8, 48, 784, 120));
    EXPECT_EQ(PopupMenuLayout::place({300, 582, 492, 0}, {200, 120}), QRectF(300, 582, 200, 0));
}

namespace {

struct MenuFixture {
    QWidget window;
    QList<bool> reported;
    // Filled while the menu is being constructed, so a test can call it before the menu was ever
    // opened.
    std::function<void()> closeMenu;
    CustomPopupMenu* menu = nullptr;

    MenuFixture()
    {
        window.resize(400, 300);
        menu = new CustomPopupMenu(
            new QLabel(QStringLiteral("EN")), [this](bool open) { reported << open; },
            [] { return new QLabel(QStringLiteral("menu content")); }, CustomPopupMenuPlacement::bottom, -36, 20,
            [this](std::function<void()> close) { closeMenu = std::move(close); }, &window);
        menu->move(360, 10);
        window.show();
    }
    OverlayHost* host() const { return OverlayHost::of(&window); }
};

void runDeferredDeletes()
{
    // deleteLater() only posts an event, and no event loop runs here to deliver it, so it is
    // flushed by hand before the entries are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(CustomPopupMenu, TapsOpenAndCloseTheVeilClosesSilently)
{
    MenuFixture f;
    ASSERT_TRUE(f.closeMenu);

    QTest::mouseClick(f.menu->button(), Qt::LeftButton);
    ASSERT_TRUE(f.menu->isOpen());
    EXPECT_EQ(f.reported, QList<bool>{true});
    ASSERT_NE(f.host(), nullptr);
    EXPECT_TRUE(f.host()->isVisible());
    EXPECT_EQ(f.host()->entries(), (QList<QWidget*>{f.menu->veilEntry(), f.menu->menuEntry()})) << "menu above veil";
    EXPECT_EQ(f.menu->veilEntry()->geometry(), f.window.rect());
    const QRect placed = f.menu->menuEntry()->geometry();
    EXPECT_GE(placed.left(), 8);
    // QRect::right() is left + width - 1, hence the + 1 to get the true edge.
    EXPECT_LE(placed.right() + 1, 400 - 8);
    EXPECT_EQ(placed.top(), 10 + f.menu->button()->height() + 20);

    // QTest delivers the click straight to the button, so the veil covering the window does not
    // intercept it.
    QTest::mouseClick(f.menu->button(), Qt::LeftButton);
    EXPECT_FALSE(f.menu->isOpen());
    EXPECT_EQ(f.reported, (QList<bool>{true, false}));

    QTest::mouseClick(f.menu->button(), Qt::LeftButton);
    QTest::mouseClick(f.menu->veilEntry(), Qt::LeftButton, {}, QPoint(5, 250));
    EXPECT_FALSE(f.menu->isOpen());
    EXPECT_EQ(f.reported, (QList<bool>{true, false, true})) << "the veil reports nothing";
    runDeferredDeletes();
    EXPECT_TRUE(f.host()->entries().isEmpty());
    EXPECT_FALSE(f.host()->isVisible()) << "an empty overlay lets every click through";
}

TEST(CustomPopupMenu, CloseFunctionAndDisposalRemoveTheEntries)
{
    MenuFixture f;
    f.closeMenu(); // closed: nothing happens
    QTest::mouseClick(f.menu->button(), Qt::LeftButton);
    f.closeMenu();
    EXPECT_FALSE(f.menu->isOpen());
    // Closing through the function is silent, as with the veil: only the opening was reported.
    EXPECT_EQ(f.reported, QList<bool>{true});

    QTest::mouseClick(f.menu->button(), Qt::LeftButton);
    // Counted without flushing deferred deletes after the first close, so leftovers of that
    // opening would push the count above 2.
    ASSERT_EQ(f.host()->entries().size(), 2);
    // f.menu dangles from here on; only the host and the stored close function are used below.
    delete f.menu; // the screen goes away with its menu open
    runDeferredDeletes();
    EXPECT_TRUE(f.host()->entries().isEmpty());
    f.closeMenu(); // still safe to call
}

// A content of a fixed width whose layout hints at less (a short label in a
// panel of 300 px) is shown at its width, moved left from the window's edge.
TEST(CustomPopupMenu, FixedWidthContentIsShownWhole)
{
    QWidget window;
    window.resize(400, 300);
    auto* menu = new CustomPopupMenu(
        new QLabel(QStringLiteral("EN")), {},
        [] {
            auto* panel = new QWidget;
            panel->setFixedWidth(300);
            (new QVBoxLayout(panel))->addWidget(new QLabel(QStringLiteral("short"), panel));
            return panel;
        },
        CustomPopupMenuPlacement::bottom, -36, 20, {}, &window);
    menu->move(360, 10);
    window.show();
    QTest::mouseClick(menu->button(), Qt::LeftButton);
    ASSERT_TRUE(menu->isOpen());
    const QRect placed = menu->menuEntry()->geometry();
    // The room starts at 360 - 36 = 324 and is 68 wide, so the 300 px panel has to move left to
    // 392 - 300 = 92.
    EXPECT_EQ(placed.width(), 300);
    EXPECT_LE(placed.right() + 1, 400 - 8);
}
