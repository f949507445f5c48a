#pragma once

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "support/coro.h"

namespace morlan::test {

// The program's two languages.
inline const Language kEn = Language::getLanguageFromCode("en");
inline const Language kRu = Language::getLanguageFromCode("ru");

// The program's texts in a language, read from the source tree, while it
// lives; afterwards none, as every test starts.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const Language &language)
    {
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        loaded = runSync(Translator::changeLanguage(language));
    }
    ~ScopedLanguage()
    {
        Translator::reset();
        AppAssets::setBaseDir({});
    }
    ScopedLanguage(const ScopedLanguage &) = delete;
    ScopedLanguage &operator=(const ScopedLanguage &) = delete;

    bool loaded = false;
};

} // namespace morlan::test
