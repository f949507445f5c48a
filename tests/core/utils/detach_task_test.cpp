#include "core/utils/detach_task.h"

#include "support/escaped_failures.h"
#include "support/wait.h"

#include <QCoroTimer>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

using morlan::test::kWaitMs;
using namespace std::chrono_literals;

namespace {

class DetachTask : public ::testing::Test
{
protected:
    // Waits until a task detached now, which ends after a wait of its own,
    // has run: what the task before it was to report has been reported.
    static void waitForALaterTask()
    {
        bool ran = false;
        detachTask([](bool* ran) -> QCoro::Task<> {
            co_await QCoro::sleepFor(5ms);
            *ran = true;
        }(&ran));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, kWaitMs));
    }

    morlan::test::EscapedFailures failures;
};

QCoro::Task<> failVoid()
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("the task failed");
}

QCoro::Task<int> failWithValue()
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("the task failed");
}

QCoro::Task<QString> succeedWithValue()
{
    co_await QCoro::sleepFor(1ms);
    co_return QStringLiteral("done");
}

} // namespace

// A task nobody awaits that fails, of each form: its failure is shown once as
// the general failure text and logged once to the support log; nothing escapes
// and the program goes on (a later task runs). A task that succeeds shows
// nothing.
TEST_F(DetachTask, AFailureIsReportedOnceAndTheProgramGoesOn)
{
    QObject context;
    const struct {
        const char* form;
        std::function<void()> start;
    } cases[] = {
        {"a task of void", [] { detachTask(failVoid()); }},
        {"a task with a value", [] { detachTask(failWithValue()); }},
        {"a coroutine started from a function", [] { detachTask(std::function<QCoro::Task<>()>(failVoid)); }},
        {"a task with a callback of an object", [&context] {
             detachTask(failWithValue(), &context, [](int) { ADD_FAILURE() << "called after a failure"; });
         }},
        {"a function that throws before its task", [] {
             detachTask(std::function<QCoro::Task<>()>([]() -> QCoro::Task<> {
                 throw std::runtime_error("the task failed");
             }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        failures.clear();
        c.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.sink.errors.isEmpty(); }, kWaitMs));
        waitForALaterTask();
        failures.expectReported(QStringLiteral("the task failed"), QStringLiteral("a detached task"));
    }

    failures.clear();
    detachTask([]() -> QCoro::Task<> { co_return; });
    detachTask(succeedWithValue());
    waitForALaterTask();
    EXPECT_TRUE(failures.sink.shown.isEmpty());
}

// A lambda coroutine given as a function keeps its closure until its end: the
// captures it reads after a wait are still there (the sanitizer build reads
// freed memory here otherwise). The closure outgrows std::function's own
// room, so it is on the heap.
TEST_F(DetachTask, AFunctionKeepsItsClosureUntilItsCoroutineEnds)
{
    QString seen;
    {
        const QString text = QStringLiteral("read after the wait");
        detachTask([text, extra = text, seen = &seen]() -> QCoro::Task<> {
            co_await QCoro::sleepFor(5ms);
            *seen = text + extra;
        });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, kWaitMs));
    EXPECT_EQ(seen, QStringLiteral("read after the waitread after the wait"));
    EXPECT_TRUE(failures.sink.shown.isEmpty());
}

// The form with a callback of an object: the callback gets the task's value
// (or is called for a task without one) while the object lives, and not once
// it has gone; the task itself runs to its end either way.
TEST_F(DetachTask, ACallbackRunsOnlyWhileItsObjectLives)
{
    QStringList got;
    int voidCalls = 0;
    for (const bool gone : {false, true}) {
        auto context = std::make_unique<QObject>();
        bool ended = false;
        detachTask(succeedWithValue(), context.get(), [&got](QString value) { got << value; });
        detachTask([](bool* ended) -> QCoro::Task<> {
            co_await QCoro::sleepFor(1ms);
            *ended = true;
        }(&ended), context.get(), [&voidCalls] { ++voidCalls; });
        if (gone)
            context.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kWaitMs));
        waitForALaterTask();
    }
    EXPECT_EQ(got, QStringList{QStringLiteral("done")});
    EXPECT_EQ(voidCalls, 1);
    EXPECT_TRUE(failures.sink.shown.isEmpty());
}
