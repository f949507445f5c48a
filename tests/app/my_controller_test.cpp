/*
 * Checks how a controller calls back its registered views: which ids an update reaches, that the
 * calls wait for posted events, and which theme changes lead to a rebuild. Views are plain
 * QObjects paired with a lambda that records the call, so the tests ask for updates, run
 * nextFrame() and then read the record. The theme is static state in ThemeCustomizer, so the
 * shared fixture resets it before and after each test.
 */
#include "app/controller_registry.h"
#include "app/my_controller.h"
#include "core/storage/theme_customizer.h"

#include "support/coro.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Delivers the events already posted on this thread, without entering an event loop.
void nextFrame()
{
    QCoreApplication::sendPostedEvents();
}

class CountingController : public MyController {
public:
    int themeChanges = 0;
    void onThemeChanged() override { ++themeChanges; }
};

class ThemeFixture : public ::testing::Test {
protected:
    void SetUp() override { ThemeCustomizer::resetForTesting(); }
    void TearDown() override { ThemeCustomizer::resetForTesting(); }
};

using MyControllerUpdate = ThemeFixture;
using MyControllerTheme = ThemeFixture;

} // namespace

TEST_F(MyControllerUpdate, ReachesOnlyTheViewsUnderTheGivenIdsAfterTheFrame)
{
    MyController controller;
    QObject toolbar, table, page;
    QStringList rebuilt;
    controller.addView(&toolbar, [&] { rebuilt << "toolbar"; }, QStringLiteral("toolbar"));
    controller.addView(&table, [&] { rebuilt << "table"; }, QStringLiteral("table"));
    controller.addView(&page, [&] { rebuilt << "page"; });

    bool flagSeenByView = false;
    bool flag = false;
    // A second callback on the same object and id. It copies flag when it runs, which shows
    // whether that happens inside update() or later.
    controller.addView(&table, [&] { flagSeenByView = flag; }, QStringLiteral("table"));

    controller.update({QStringLiteral("table")});
    flag = true; // set after asking: the view still sees it
    controller.update({QStringLiteral("table")});
    EXPECT_TRUE(rebuilt.isEmpty()) << "delivered after the current frame";
    nextFrame();
    EXPECT_EQ(rebuilt, QStringList{"table"}) << "coalesced into one rebuild";
    EXPECT_TRUE(flagSeenByView);

    rebuilt.clear();
    controller.update();
    nextFrame();
    EXPECT_EQ(rebuilt, QStringList{"page"}) << "a plain update reaches the views without an id";

    rebuilt.clear();
    // The id without a view is ignored, and the plain update joins the one already pending: one
    // frame runs toolbar and page, while table stays out.
    controller.update({QStringLiteral("toolbar"), QStringLiteral("unknown")});
    controller.update();
    nextFrame();
    EXPECT_EQ(rebuilt, (QStringList{"toolbar", "page"}));
}

TEST_F(MyControllerUpdate, DestroyedViewsAndControllersAreLeftAlone)
{
    int calls = 0;
    {
        MyController controller;
        auto* view = new QObject;
        controller.addView(view, [&] { ++calls; });
        delete view;
        controller.update();
        nextFrame();
        EXPECT_EQ(calls, 0);

        // Declared after the controller, so it is destroyed first; the controller follows with its
        // update still undelivered.
        QObject other;
        controller.addView(&other, [&] { ++calls; });
        controller.update();
    } // destroyed with an update pending
    nextFrame();
    EXPECT_EQ(calls, 0);
}

TEST_F(MyControllerTheme, RebuildsOnlyWhenModeOrLanguageChanged)
{
    ControllerRegistry registry;
    auto* c = registry.put(new CountingController);
    QObject view;
    int rebuilds = 0;
    c->addView(&view, [&] { ++rebuilds; });
    // Returns the rebuilds since the previous step and zeroes both counters, so an expectation
    // covers one action only. It reads c, so it can't be used once the registry has removed the
    // controller.
    auto step = [&] {
        nextFrame();
        const int r = rebuilds;
        rebuilds = 0;
        EXPECT_EQ(r, c->themeChanges) << "views and onThemeChanged go together";
        c->themeChanges = 0;
        return r;
    };

    ThemeCustomizer::setTheme(ThemeMode::dark); // light -> dark
    EXPECT_EQ(step(), 1);
    // Condensing right after the switch compares with the settings from
    // before it (still light): rebuilds again.
    ThemeCustomizer::toggleLeftBarCondensed();
    EXPECT_EQ(step(), 1);
    ThemeCustomizer::setTheme(ThemeMode::dark); // dark -> dark
    EXPECT_EQ(step(), 0);
    ThemeCustomizer::toggleLeftBarCondensed(); // previous now matches
    EXPECT_EQ(step(), 0);

    // A language change, told by notify, rebuilds though the mode stayed.
    morlan::test::runSync(ThemeCustomizer::changeLanguage(Language::languages().at(1)));
    EXPECT_EQ(step(), 0) << "changeLanguage tells nobody";
    ThemeCustomizer::notify();
    EXPECT_EQ(step(), 1);

    // Closed controllers stop listening.
    registry.remove<CountingController>();
    ThemeCustomizer::setTheme(ThemeMode::light);
    nextFrame();
    EXPECT_EQ(rebuilds, 0);
}
