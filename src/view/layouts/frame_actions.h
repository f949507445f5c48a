#pragma once

#include "view/layouts/account_menu.h"

#include <QPointer>

#include <functional>

class Language;
class QWidget;

// What the controls of the frame's bars do, shared by the top bar and the
// narrow app bar.
namespace FrameActions {
// Light when the mode is dark, dark otherwise.
void toggleTheme();
// The mode's icon: U+E178 while dark, U+E11E otherwise.
char32_t themeIcon();
// Changes the interface language, tells every theme listener, then calls
// `done` (to rebuild the view that held the menu) while `context` lives.
void changeLanguage(const Language& language, QWidget* context, std::function<void()> done);
// The account menu's entries, opened from `context`.
AccountMenu::Actions accountActions(QWidget* context);
} // namespace FrameActions
