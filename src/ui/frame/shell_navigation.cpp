/*
 * Forwards route changes to the navigation service, which is looked up again on each call; without
 * a service instance the request is dropped silently. The current route comes from UrlService
 * instead.
 */
#include "ui/frame/shell_navigation.h"

#include "app/navigation/navigation_service.h"
#include "app/url_service.h"

namespace ShellNavigation {

QString currentUrl()
{
    return UrlService::getCurrentUrl();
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
