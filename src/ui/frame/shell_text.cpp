#include "ui/frame/shell_text.h"

#include "core/i18n/translator.h"
#include "app/url_service.h"
#include "core/utils/detach_task.h"


namespace ShellText {

QString tr(const QString& key)
{
    return Translator::translate(key);
}

void openUrl(const QString& target)
{
    // The opener reports a refused or failed address itself.
    detachTask(UrlService::goToUrl(target));
}

} // namespace ShellText
