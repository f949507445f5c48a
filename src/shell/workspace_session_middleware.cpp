#include "routes/workspace_session_middleware.h"

#include "helpers/services/auth/auth_service.h"
#include "helpers/services/auth/workspace_session_service.h"
#include "routes/route_names.h"

std::optional<QString> WorkspaceSessionMiddleware::redirect(const QString&) const
{
    if (!AuthService::instance().isSignedIn()) {
        return RouteNames::login;
    }
    if (!WorkspaceSessionService::instance().isConnected()) {
        return RouteNames::workspaceList;
    }
    return std::nullopt;
}
