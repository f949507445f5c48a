#include "view/app/shell_text.h"

#include "helpers/services/localizations/translator.h"
#include "helpers/services/url_service.h"
#include "view/app/shell_async.h"


namespace ShellText {

QString tr(const QString& key)
{
    return Translator::translate(key);
}

void openUrl(const QString& target)
{
    // The opener reports a refused or failed address itself.
    ShellAsync::detach([target]() -> QCoro::Task<> { co_await UrlService::goToUrl(target); });
}

} // namespace ShellText
