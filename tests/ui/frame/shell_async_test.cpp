#include "ui/frame/shell_async.h"

#include "core/errors/api_exception.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "support/wait.h"

#include <QCoroTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using morlan::test::kWaitMs;

namespace {

struct RecordingSink : AppMessageSink {
    QList<ResolvedAppMessage> shown;
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override { shown.append(message); }
};

} // namespace

// A detached task's failure never escapes to the event loop and reaches the
// user as an error snackbar; a task that succeeds shows nothing.
TEST(ShellAsync, FailureOfADetachedTaskIsShownNotThrown) {
    RecordingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);

    ShellAsync::detach([]() -> QCoro::Task<> { co_return; });
    ShellAsync::detach([]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("boom");
    });
    // The task that succeeded ended as it was detached, before the other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.shown.isEmpty(); }, kWaitMs));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown.first().status, AppMessageStatus::error);

    AppTooltipNotifier::instance().clearSink(&sink);
}
