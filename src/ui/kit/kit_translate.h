#pragma once

#include <QString>

// The one place where the kit looks texts up by key (MyText, the kit's own
// button labels and tooltips).
QString kitTranslate(const QString& key);

// For texts that callers pass either as a translation key or already
// translated (the titles, messages and labels of the confirmation
// dialogs): a text shaped like a key (lower-case letters, digits and
// underscores) is looked up, anything else is shown as given, neither
// capitalised nor recorded as a missing key.
QString kitTranslateIfKey(const QString& text);
bool kitLooksLikeKey(const QString& text);
