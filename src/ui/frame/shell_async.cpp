/*
 * Runs coroutines that nobody awaits: each detach overload drops the task of a guarding coroutine,
 * whose catch-all passes the exception to the notifier.
 */
#include "ui/frame/shell_async.h"

#include "core/messages/app_tooltip_notifier.h"

#include <exception>

namespace ShellAsync {

namespace {

// Call it only inside a catch block, where std::current_exception() still holds the failure.
void reportEscaped()
{
    AppTooltipNotifier::instance().showEscapedException(std::current_exception(), QStringLiteral("a detached task"));
}

QCoro::Task<> awaitGuarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportEscaped();
    }
}

} // namespace

QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> work)
{
    try {
        co_await work();
    } catch (...) {
        reportEscaped();
    }
}

void detach(std::function<QCoro::Task<>()> work)
{
    runGuarded(std::move(work));
}

void detach(QCoro::Task<> task)
{
    awaitGuarded(std::move(task));
}

} // namespace ShellAsync
