/*
 * Answers each query from the session singletons at the time of the call and caches nothing here;
 * a missing name or avatar becomes an empty value. Leaving the workspace is the one action: it
 * runs as a detached task behind a flag that all callers share.
 */
#include "ui/frame/shell_session.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "app/acl_role_bits.h"
#include "core/utils/detach_task.h"

namespace ShellSession {

bool signedIn()
{
    return AuthService::instance().isSignedIn();
}

bool privileged()
{
    return AuthService::instance().hasPermissionsAnySync(AclRoleBits::privileged());
}

bool user()
{
    return AuthService::instance().hasPermissionSync(AclRoleBits::user());
}

bool root()
{
    return AuthService::instance().hasPermissionSync(AclRoleBits::root());
}

QString displayName()
{
    return AuthService::instance().userName().value_or(QString());
}

QByteArray avatarBytes()
{
    return AuthService::instance().avatarBytes().value_or(QByteArray());
}

bool workspaceConnected()
{
    return WorkspaceSessionService::instance().isConnected();
}

QString workspaceName()
{
    return WorkspaceSessionService::instance().workspaceName();
}

void disconnectWorkspace()
{
    // A second tap while the service is still being asked leaves once.
    static bool leaving = false;
    if (leaving || !WorkspaceSessionService::instance().isConnected()) {
        return;
    }
    // Set before the task starts and cleared on both ways out; if it stayed set after a failure,
    // later attempts would be ignored.
    leaving = true;
    detachTask([]() -> QCoro::Task<> {
        try {
            co_await WorkspaceSessionService::instance().disconnect();
        } catch (...) {
            leaving = false;
            // Rethrown so that the failure still reaches detachTask.
            throw;
        }
        leaving = false;
    });
}

QObject* userInfoNotifier()
{
    return &AuthService::instance();
}

const char* userInfoSignal()
{
    return SIGNAL(userInfoVersionChanged(int));
}

} // namespace ShellSession
