#include "app/session/session_scope.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"

CallScope SessionScope::current()
{
    const WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    return CallScope{AuthService::instance().sessionGeneration(), ws.sessionVersion(), ws.workspaceId()};
}
