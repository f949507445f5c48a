#include "app/frame_scheduler.h"
#include "app/await_app_resumed.h"

#include "support/coro.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(AwaitAppResumed, ContinuesAfterTheCurrentFrameInForegroundOrBackground)
{
    // Headless runs may report the application inactive: then the short
    // time-out is what lets it continue.
    QObject receiver;
    bool earlierFrameWork = false;
    FrameScheduler::postFrame(&receiver, [&] { earlierFrameWork = true; });
    morlan::test::runSync(awaitAppResumed(std::chrono::milliseconds(100)));
    EXPECT_TRUE(earlierFrameWork) << "work queued for the frame runs first";
}
