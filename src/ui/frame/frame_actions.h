#pragma once

#include "ui/frame/account_menu.h"

#include <QPointer>

#include <functional>

class CustomPopupMenu;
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
// What the account menu's profile entry opens (the shell hands in the
// profile dialog); until set, the entry only closes the menu.
void setProfileOpener(std::function<void(QWidget* context)> open);

// Where a bar's popup menu opens below its button, and where the bar keeps
// the menu's close function while `owner` lives.
struct MenuPlace {
    QWidget* owner;
    double horizontalOffset;
    double verticalOffset;
    std::function<void()>* close;
};

// The language menu: `flag` opens a LanguageSelector `width` wide with
// `inset`; a choice closes the menu, changes the language and then calls
// `rebuild` while the owner lives.
CustomPopupMenu* languageMenu(QWidget* flag, int width, int inset, MenuPlace place, std::function<void()> rebuild,
                              QWidget* parent);
// What the account menu's support entry opens (the shell hands in the
// support request dialog); until set, the entry only closes the menu.
void setTechSupportOpener(std::function<void(QWidget* context)> open);
// The notifications menu: a bell of `bellSize` opens the notifications panel,
// which closes the menu when it asks to.
CustomPopupMenu* notificationsMenu(int bellSize, MenuPlace place, QWidget* parent);
} // namespace FrameActions
