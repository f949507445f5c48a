/*
 * Holds the actions behind the bars' buttons and builds the language and notifications menus. Work
 * that must wait, such as changing the language or signing out, runs as a detached coroutine, so
 * the click handler returns at once. Widgets may be gone by the time a callback runs, so they are
 * held in a QPointer and tested at that moment. The two dialog openers are kept in static
 * functions that other code fills in through the setters.
 */
#include "ui/frame/frame_actions.h"

#include "app/session/auth_service.h"
#include "core/i18n/language.h"
#include "ui/theme/app_notifier.h"
#include "core/storage/theme_customizer.h"
#include "app/navigation/route_names.h"
#include "core/utils/detach_task.h"
#include "ui/frame/notifications_bell_button.h"
#include "ui/frame/about_program_modal.h"
#include "ui/frame/language_selector.h"
#include "ui/frame/notifications_inbox_panel.h"
#include "ui/frame/shell_navigation.h"
#include "ui/kit/custom_popup_menu.h"

namespace FrameActions {

void toggleTheme()
{
    const bool dark = ThemeCustomizer::instance().theme == ThemeMode::dark;
    ThemeCustomizer::setTheme(dark ? ThemeMode::light : ThemeMode::dark);
}

char32_t themeIcon()
{
    return ThemeCustomizer::instance().theme == ThemeMode::dark ? 0xE178 : 0xE11E;
}

void changeLanguage(const Language& language, QWidget* context, std::function<void()> done)
{
    QPointer<QWidget> guard(context);
    // The lambda captures nothing on purpose: its parameters are copied into the coroutine frame,
    // while captures would die with the temporary closure at the first suspension.
    detachTask([](auto language, auto guard, auto done) -> QCoro::Task<> {
        if (auto* notifier = AppNotifier::instance()) {
            co_await notifier->changeLanguage(language);
        } else {
            co_await ThemeCustomizer::changeLanguage(language);
        }
        // Reached only after the awaited change has finished, so listeners do not rebuild halfway
        // through it.
        ThemeCustomizer::notify();
        // Tested after the wait, since the context may have been destroyed meanwhile.
        if (guard && done) {
            done();
        }
    }(language, guard, std::move(done)));
}

namespace {
// A static inside a function is created on first use, so the setter works at any point of
// start-up. It is empty until set.
std::function<void(QWidget*)>& profileOpener()
{
    static std::function<void(QWidget*)> open;
    return open;
}

std::function<void(QWidget*)>& techSupportOpener()
{
    static std::function<void(QWidget*)> open;
    return open;
}
} // namespace

void setProfileOpener(std::function<void(QWidget* context)> open)
{
    profileOpener() = std::move(open);
}

void setTechSupportOpener(std::function<void(QWidget* context)> open)
{
    techSupportOpener() = std::move(open);
}

AccountMenu::Actions accountActions(QWidget* context)
{
    QPointer<QWidget> guard(context);
    AccountMenu::Actions a;
    a.profile = [guard] {
        // The opener is looked up at the tap, not when the menu is built, so one set later still
        // counts.
        if (guard && profileOpener()) {
            profileOpener()(guard);
        }
    };
    a.techSupport = [guard] {
        if (guard && techSupportOpener()) {
            techSupportOpener()(guard->window());
        }
    };
    a.myIssues = [] { ShellNavigation::push(RouteNames::myIssues); };
    a.about = [guard] {
        if (guard) {
            showAboutProgramModal(guard);
        }
    };
    a.logout = [] {
        detachTask([]() -> QCoro::Task<> {
            try {
                co_await AuthService::instance().logout();
            } catch (...) {
                // The sign-out logs its own failures; the user leaves all the same.
            }
            ShellNavigation::replaceAll(RouteNames::login);
        });
    };
    return a;
}

CustomPopupMenu* languageMenu(QWidget* flag, int width, int inset, MenuPlace place, std::function<void()> rebuild,
                              QWidget* parent)
{
    QPointer<QWidget> owner(place.owner);
    // Points at the bar's own variable, which is valid only while the owner lives. That is why the
    // callbacks test `owner` before they read it.
    std::function<void()>* close = place.close;
    auto* menu = new CustomPopupMenu(
        flag, {},
        [owner, close, width, inset, rebuild]() -> QWidget* {
            return new LanguageSelector(width, inset, [owner, close, rebuild](const Language& lang) {
                if (!owner) {
                    return;
                }
                // Closed before the language changes, because the rebuild that follows replaces
                // the bar holding this menu.
                if (*close) {
                    (*close)();
                }
                changeLanguage(lang, owner, [owner, rebuild] {
                    if (owner) {
                        rebuild();
                    }
                });
            });
        },
        CustomPopupMenuPlacement::bottom, place.horizontalOffset, place.verticalOffset,
        [close](std::function<void()> closeMenu) { *close = closeMenu; }, parent);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    return menu;
}

CustomPopupMenu* notificationsMenu(int bellSize, MenuPlace place, QWidget* parent)
{
    QPointer<QWidget> owner(place.owner);
    std::function<void()>* close = place.close;
    auto* bell = new NotificationsBellButton(bellSize, parent);
    // Mouse events pass through the bell to what lies beneath it, leaving the tap to the popup
    // menu.
    bell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* menu = new CustomPopupMenu(
        bell, [](bool) {},
        [owner, close]() -> QWidget* {
            return new NotificationsInboxPanel([owner, close] {
                if (owner && *close) {
                    (*close)();
                }
            });
        },
        CustomPopupMenuPlacement::bottom, place.horizontalOffset, place.verticalOffset,
        [close](std::function<void()> closeMenu) { *close = closeMenu; }, parent);
    menu->setObjectName(QStringLiteral("NotificationsMenu"));
    return menu;
}

} // namespace FrameActions
