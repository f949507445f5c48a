/*
 * Checks that the shared controller is one instance, signals a change of the filter's visibility
 * once, and resets its state on a clear only while the filter is shown.
 */
#include "app/frame/top_bar_actions_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TopBarActionsController, OneInstanceAndClearOnlyWhenFilterVisible)
{
    auto& c = TopBarActionsController::ensure();
    EXPECT_EQ(TopBarActionsController::find(), &c);
    EXPECT_EQ(&TopBarActionsController::ensure(), &c);

    QSignalSpy spy(&c, &TopBarActionsController::updated);
    c.text = QStringLiteral("kept");
    c.clearActions(); // filter not visible: nothing changes, nothing rebuilds
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(c.text, "kept");

    c.setFilterVisible(true);
    c.setFilterVisible(true); // unchanged: no second rebuild
    EXPECT_EQ(spy.count(), 1);
    c.firstCounter = 3;
    c.clearActions();
    // One signal covers the whole clear: hiding the filter and resetting text and counter raise
    // the count from 1 to 2.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.last().at(0).toStringList(), QStringList{"top_bar_actions"});
    EXPECT_FALSE(c.filterVisible());
    EXPECT_TRUE(c.text.isEmpty());
    EXPECT_EQ(c.firstCounter, 0);
}
