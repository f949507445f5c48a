/*
 * Loops over state-change signals until the application is active or one fixed deadline has
 * passed, then lets a frame go by.
 */
#include "app/await_app_resumed.h"

#include "app/frame_scheduler.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QGuiApplication>

QCoro::Task<void> awaitAppResumed(std::chrono::milliseconds timeout)
{
    using namespace std::chrono;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QGuiApplication::applicationState() == Qt::ApplicationActive) {
        co_await FrameScheduler::afterFrame();
        co_return;
    }
    const auto deadline = steady_clock::now() + timeout;
    while (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        // Only the time left is waited for, so a change between two inactive states does not
        // restart the timeout: 1000 ms into 3000, the next wait lasts at most 2000.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        co_await qCoro(app, &QGuiApplication::applicationStateChanged, left);
    }
    co_await FrameScheduler::afterFrame();
    co_await QCoro::sleepFor(milliseconds(50));
}
