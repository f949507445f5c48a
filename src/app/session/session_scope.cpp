/*
 * Builds a fresh snapshot of the sign-in generation and workspace session on each call and keeps
 * nothing, so comparing an older snapshot with a new one shows whether the session has changed.
 */
#include "app/session/session_scope.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"

CallScope SessionScope::current()
{
    const WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    return CallScope{AuthService::instance().sessionGeneration(), ws.sessionVersion(), ws.workspaceId()};
}

AppMessageScope SessionScope::signInMessages(AppMessageScope::Kind kind)
{
    AppMessageScope scope;
    scope.kind = kind;
    scope.signIn = AuthService::instance().sessionGeneration();
    return scope;
}

AppMessageScope SessionScope::workspaceMessages(AppMessageScope::Kind kind)
{
    const WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    AppMessageScope scope = signInMessages(kind);
    // An id can be recorded before setConnected, so the connected flag decides here.
    if (ws.isConnected()) {
        scope.workspaceId = ws.workspaceId();
        scope.workspaceName = ws.workspaceName();
    }
    return scope;
}
