/*
 * Asks for sign-in before the workspace connection, so a user with neither goes to the login
 * route; an empty optional means no redirect.
 */
#include "shell/workspace_session_middleware.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "app/navigation/route_names.h"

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
