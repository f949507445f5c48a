#include "app/session/workspace_session_service.h"

WorkspaceSessionService &WorkspaceSessionService::instance()
{
    static WorkspaceSessionService service;
    return service;
}

void WorkspaceSessionService::bump()
{
    ++_sessionVersion;
    Q_EMIT sessionChanged();
}

void WorkspaceSessionService::setWorkspaceId(const QString &id)
{
    if (_workspaceId == id)
        return;
    _workspaceId = id;
    bump();
}

void WorkspaceSessionService::setConnected(const QString &workspaceName)
{
    _connected = true;
    _workspaceName = workspaceName;
    bump();
}

void WorkspaceSessionService::setMemberAcl(std::optional<Acl> acl)
{
    _memberAcl = acl;
    bump();
}

void WorkspaceSessionService::clear()
{
    const bool wasEmpty = !_connected && _workspaceId.isEmpty() && _workspaceName.isEmpty() && !_memberAcl;
    _connected = false;
    _workspaceId.clear();
    _workspaceName.clear();
    _memberAcl.reset();
    if (!wasEmpty)
        bump();
}

bool WorkspaceSessionService::hasWsPermissionsAnySync(const QList<int> &bits) const
{
    if (bits.isEmpty())
        return true;
    if (!_memberAcl)
        return false;
    return _memberAcl->hasAny(bits);
}
