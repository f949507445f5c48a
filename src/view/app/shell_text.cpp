#include "view/app/shell_text.h"

#include "helpers/services/localizations/translator.h"


namespace ShellText {

QString tr(const QString& key)
{
    return Translator::translate(key);
}

void openUrl(const QString& target)
{
    // The link opener of the Qt layer takes over here once it is in place.
    Q_UNUSED(target);
}

} // namespace ShellText
