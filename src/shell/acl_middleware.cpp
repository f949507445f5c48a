/*
 * Route guard that checks the sign-in before the roles, so a signed-out user gets the login route
 * and not the error page; nullopt lets the route open.
 */
#include "shell/acl_middleware.h"

#include "app/session/auth_service.h"
#include "app/navigation/route_names.h"

AclMiddleware::AclMiddleware(QList<int> allOf, QList<int> anyOf)
    : _allOf(std::move(allOf))
    , _anyOf(std::move(anyOf))
{
}

std::optional<QString> AclMiddleware::redirect(const QString&) const
{
    const auto& auth = AuthService::instance();
    if (!auth.isSignedIn()) {
        return RouteNames::login;
    }
    // An empty list skips its query, so two empty lists admit whoever is signed in.
    const bool all = _allOf.isEmpty() || auth.hasPermissionsAllSync(_allOf);
    const bool any = _anyOf.isEmpty() || auth.hasPermissionsAnySync(_anyOf);
    if (all && any) {
        return std::nullopt;
    }
    return RouteNames::error404;
}
