/*
 * Runs coroutines that nobody awaits: detach() starts the work through runGuarded(), which logs
 * whatever it throws.
 */
#include "view/app/shell_async.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcShellAsync, "morlan.shell")

namespace ShellAsync {

// Taken by value so that the callable and its captures live in this coroutine's frame until the
// work has finished.
QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> work)
{
    try {
        co_await work();
    } catch (const std::exception& e) {
        qCWarning(lcShellAsync) << "background task failed:" << e.what();
    } catch (...) {
        qCWarning(lcShellAsync) << "background task failed";
    }
}

void detach(std::function<QCoro::Task<>()> work)
{
    runGuarded(std::move(work));
}

} // namespace ShellAsync
