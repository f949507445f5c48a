#pragma once

// The report tests compare texts in English: the translation files of the
// source tree, loaded once.

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"

#include "support/coro.h"

inline void loadEnglishTexts()
{
    static bool loaded = false;
    if (loaded)
        return;
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    loaded = morlan::test::runSync(Translator::changeLanguage(Language::english()));
}
