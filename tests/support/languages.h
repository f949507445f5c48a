#pragma once

#include "core/i18n/language.h"

namespace morlan::test {

// The program's two languages.
inline const Language kEn = Language::getLanguageFromCode("en");
inline const Language kRu = Language::getLanguageFromCode("ru");

} // namespace morlan::test
