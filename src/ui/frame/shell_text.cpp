#include "ui/frame/shell_text.h"

#include "core/i18n/translator.h"
#include "app/url_service.h"
#include "ui/frame/shell_async.h"


namespace ShellText {

QString tr(const QString& key)
{
    return Translator::translate(key);
}

void openUrl(const QString& target)
{
    // The opener reports a refused or failed address itself.
    // ShellAsync::detach keeps the closure until the coroutine has ended.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-capturing-lambda-coroutines)
    ShellAsync::detach([target]() -> QCoro::Task<> { co_await UrlService::goToUrl(target); });
}

} // namespace ShellText
