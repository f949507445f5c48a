#pragma once

#include "core/i18n/translator.h"

// How interface code writes its texts: LocalizationExtension::key("ok") is the
// text of "ok" in the current language, with "{name}" parameters replaced.
class LocalizationExtension {
public:
    static QString key(const QString &text, const Translator::Params &params = {}) {
        return Translator::translate(text, params);
    }
};
