/*
 * Checks two lifetime rules of delivery: a watcher hears of a value only when it differs from the
 * current one, and neither a watcher nor a posted callback runs once its QObject is destroyed.
 */
#include "app/frame_scheduler.h"
#include "app/observable.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

TEST(Observable, TellsWatchersOfRealChangesWhileTheyLive)
{
    Observable<QStringList> items;
    QStringList seen;
    auto* watcher = new QObject;
    items.watch(watcher, [&](const QStringList& v) { seen = v; });

    items.set({QStringLiteral("a")});
    EXPECT_EQ(seen, QStringList{"a"});
    seen.clear();
    items.set({QStringLiteral("a")}); // equal: nothing to tell
    EXPECT_TRUE(seen.isEmpty());
    items.modify([](QStringList& l) { l.append(QStringLiteral("b")); });
    EXPECT_EQ(seen, (QStringList{"a", "b"}));

    delete watcher;
    items.set({});
    EXPECT_EQ(seen, (QStringList{"a", "b"}));
}

TEST(FrameScheduler, DropsCallbacksOfReceiversDestroyedFirst)
{
    QStringList order;
    auto* gone = new QObject;
    QObject alive;
    FrameScheduler::postFrame(gone, [&] { order << "gone"; });
    FrameScheduler::postFrame(&alive, [&] { order << "frame"; });
    FrameScheduler::nextTurn(&alive, [&] { order << "turn"; });
    // The exception has to stay inside the scheduler; if it escaped, the test would fail before
    // reaching its checks.
    FrameScheduler::postFrame(&alive, [] { throw std::runtime_error("contained"); });
    // Destroyed after posting but before events are delivered, so its callback is still pending
    // here.
    delete gone;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(order.contains("gone"));
    EXPECT_TRUE(order.contains("frame"));
    EXPECT_TRUE(order.contains("turn"));
}
