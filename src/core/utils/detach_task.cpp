#include "core/utils/detach_task.h"

#include "core/messages/app_tooltip_notifier.h"

#include <exception>

namespace {

void reportEscapedTaskFailure()
{
    AppTooltipNotifier::instance().showEscapedException(std::current_exception(), QStringLiteral("a detached task"));
}

QCoro::Task<> awaitReported(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportEscapedTaskFailure();
    }
}

QCoro::Task<> runReported(std::function<QCoro::Task<>()> work)
{
    try {
        co_await work();
    } catch (...) {
        reportEscapedTaskFailure();
    }
}

} // namespace

// The two tasks below are the only ones left to run unawaited: each catches
// whatever its work ends with, so nothing is dropped.
void detachTask(QCoro::Task<> task)
{
    awaitReported(std::move(task)); // NOLINT(bugprone-unused-return-value): it catches and reports every failure
}

void detachTask(std::function<QCoro::Task<>()> work)
{
    runReported(std::move(work)); // NOLINT(bugprone-unused-return-value): it catches and reports every failure
}
