/*
 * Forwards the shell's navigation requests to the NavigationService instance, looked up at each
 * call; while there is none, currentUrl() returns an empty string and the other functions do
 * nothing.
 */
#include "view/layouts/shell_navigation.h"

#include "controller/navigation/navigation_service.h"

namespace ShellNavigation {

QString currentUrl()
{
    auto* nav = NavigationService::instance();
    return nav ? nav->currentRoute() : QString();
}

void replaceAll(const QString& route)
{
    if (auto* nav = NavigationService::instance()) {
        nav->replaceAllNamed(route);
    }
}

void push(const QString& route)
{
    if (auto* nav = NavigationService::instance()) {
        nav->pushNamed(route);
    }
}

void replace(const QString& route)
{
    if (auto* nav = NavigationService::instance()) {
        nav->replaceNamed(route);
    }
}

} // namespace ShellNavigation
