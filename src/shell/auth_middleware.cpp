#include "routes/auth_middleware.h"

#include "helpers/services/auth/auth_service.h"
#include "routes/route_names.h"

std::optional<QString> AuthMiddleware::redirect(const QString&) const
{
    if (AuthService::instance().isSignedIn()) {
        return std::nullopt;
    }
    return RouteNames::login;
}
