#pragma once

#include "ui/theme/content_theme.h"
#include "ui/theme/left_bar_theme.h"
#include "ui/theme/right_bar_theme.h"
#include "ui/theme/top_bar_theme.h"

// The colour set of the page frame's bars and of the content, for the mode
// in force. `theme()` is the light set until the first `setTheme`.
struct AdminTheme {
    LeftBarTheme leftBarTheme;
    TopBarTheme topBarTheme;
    RightBarTheme rightBarTheme;
    ContentTheme contentTheme;

    bool operator==(const AdminTheme&) const = default;

    static AdminTheme light();
    static AdminTheme dark();

    static const AdminTheme& theme();
    // Takes the dark set when the theme settings resolve to dark, the light
    // set otherwise (see AppTheme::resolvedMode).
    static void setTheme();
};
