/*
 * Answers the shell's questions about the session. The workspace state and name are read from
 * WorkspaceSessionService at each call and not cached, so callers see its current values; the
 * account queries return constants and touch no service.
 */
#include "view/app/shell_session.h"

#include "helpers/services/auth/workspace_session_service.h"

namespace ShellSession {

bool signedIn()
{
    return false;
}

bool privileged()
{
    return false;
}

bool user()
{
    return false;
}

bool root()
{
    return false;
}

QString displayName()
{
    return {};
}

QByteArray avatarBytes()
{
    return {};
}

bool workspaceConnected()
{
    return WorkspaceSessionService::instance().isConnected();
}

QString workspaceName()
{
    return WorkspaceSessionService::instance().workspaceName();
}

void disconnectWorkspace() {}

int adminIssueCount()
{
    return 0;
}

QObject* userInfoNotifier()
{
    return nullptr;
}

const char* userInfoSignal()
{
    return nullptr;
}

} // namespace ShellSession
