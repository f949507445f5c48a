#pragma once

#include <QString>

// The frame's access to the translator and the link opener, in one place.
namespace ShellText {
// The text of a translation key in the current language.
QString tr(const QString& key);
// Opens a site path or a mail address through the application's link opener.
void openUrl(const QString& target);
} // namespace ShellText
