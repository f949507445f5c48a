#pragma once

#include "core/storage/theme_customizer.h"

// The sign-in pages follow the chosen theme: whether it is the dark one.
inline bool authThemeIsDark()
{
    return ThemeCustomizer::instance().theme == ThemeMode::dark;
}
