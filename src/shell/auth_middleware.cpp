/*
 * Route guard that sends whoever is not signed in to the login route; nullopt lets the route open.
 */
#include "shell/auth_middleware.h"

#include "app/session/auth_service.h"
#include "app/navigation/route_names.h"

std::optional<QString> AuthMiddleware::redirect(const QString&) const
{
    if (AuthService::instance().isSignedIn()) {
        return std::nullopt;
    }
    return RouteNames::login;
}
