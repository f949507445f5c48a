#include "view/app/shell_text.h"

namespace ShellText {

QString tr(const QString& key)
{
    return key;
}

void openUrl(const QString&) {}

} // namespace ShellText
