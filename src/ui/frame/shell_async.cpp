#include "ui/frame/shell_async.h"

#include "core/messages/app_tooltip_notifier.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcShellAsync, "morlan.shell")

namespace ShellAsync {

QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> work)
{
    try {
        co_await work();
    } catch (const std::exception& e) {
        qCWarning(lcShellAsync) << "background task failed:" << e.what();
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
    } catch (...) {
        qCWarning(lcShellAsync) << "background task failed";
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
    }
}

void detach(std::function<QCoro::Task<>()> work)
{
    runGuarded(std::move(work));
}

} // namespace ShellAsync
