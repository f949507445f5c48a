/*
 * Keeps the state of the workspace session and a version number that moves with it. Changes go
 * through bump(), and loadAclWsInfo compares the version around its waits so that a late answer is
 * dropped instead of being stored in a newer session. Failures of the service are logged and end
 * there, so the local state changes whether or not the service answers.
 */
#include "app/session/workspace_session_service.h"

#include "app/session/permissions/ws_permission_localizer.h"
#include "app/ws_acl_info_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkspaceSession, "morlan.workspace.session")

WorkspaceSessionService &WorkspaceSessionService::instance()
{
    static WorkspaceSessionService service;
    return service;
}

void WorkspaceSessionService::bump()
{
    // Raised before the signal, so a slot that reads the version already sees the new value.
    ++_sessionVersion;
    Q_EMIT sessionChanged();
}

void WorkspaceSessionService::setWorkspaceId(const QString &id)
{
    // Recording the same id again leaves the version alone, so flows under way in that workspace
    // go on.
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

void WorkspaceSessionService::beginReplace()
{
    // Only the version moves; id, name and mask stay those of the old workspace until they are
    // replaced.
    bump();
}

void WorkspaceSessionService::clear()
{
    // Read before the fields are reset. Clearing an empty session neither raises the version nor
    // emits, whereas setDisconnected does both every time.
    const bool wasEmpty = !_connected && _workspaceId.isEmpty() && _workspaceName.isEmpty() && !_memberAcl;
    _connected = false;
    _workspaceId.clear();
    _workspaceName.clear();
    _memberAcl.reset();
    WsAclInfoService::instance().setAclWsList({});
    if (!wasEmpty)
        bump();
}

void WorkspaceSessionService::setDisconnected()
{
    _connected = false;
    _workspaceId.clear();
    _workspaceName.clear();
    _memberAcl.reset();
    WsAclInfoService::instance().setAclWsList({});
    bump();
}

QCoro::Task<void> WorkspaceSessionService::loadAclWsInfo(QString workspaceId)
{
    // A new workspace starts without rights: the mask of the one before
    // must not stand in for a member who is not found here.
    _memberAcl.reset();
    // A new id bumps the version, so the value to compare with is taken after this call; taken
    // before, the first comparison would fail.
    setWorkspaceId(workspaceId);
    // Another workspace chosen meanwhile, a leave or a sign-out: what comes
    // back belongs to a session that is gone.
    const int version = _sessionVersion;
    // The role list and the member's mask are loaded in separate try blocks: when the list fails,
    // the mask is still looked up.
    try {
        if (!_backend.getAclWsInfo)
            throw std::runtime_error("no workspace role list");
        const QList<AclRole> roles = co_await _backend.getAclWsInfo();
        if (_sessionVersion != version)
            co_return;
        WsAclInfoService::instance().setAclWsList(roles);
        co_await WsPermissionLocalizer::ensureLoaded();
    } catch (const std::exception &e) {
        qCInfo(lcWorkspaceSession) << "workspace role list not loaded:" << e.what();
    }
    try {
        if (!_backend.currentUserId || !_backend.listMembers)
            throw std::runtime_error("no member list");
        const QString userId = co_await _backend.currentUserId();
        // Pages count from 1 and each reply gives the total anew. With totalPages 3, pages 1, 2
        // and 3 are asked until the user is found; with 0 the loop ends after the first.
        for (int page = 1;; ++page) {
            const MemberPage reply = co_await _backend.listMembers(workspaceId, page, 100);
            if (_sessionVersion != version)
                co_return;
            for (const MemberPage::Member &m : reply.items) {
                if (m.userId == userId) {
                    // This bumps the version too, so a flow begun before the rights were known
                    // sees a changed session.
                    setMemberAcl(Acl::fromInt64(m.acl));
                    co_return;
                }
            }
            if (page >= reply.totalPages)
                break;
        }
        qCInfo(lcWorkspaceSession) << "the user is not a member of" << workspaceId;
    } catch (const std::exception &e) {
        qCInfo(lcWorkspaceSession) << "member rights not loaded:" << e.what();
    }
}

QCoro::Task<void> WorkspaceSessionService::disconnect()
{
    // The user is leaving: no flow sends to this workspace any more, even
    // while the service is still being asked.
    bump();
    if (_backend.disconnect) {
        try {
            co_await _backend.disconnect();
        } catch (const std::exception &e) {
            qCInfo(lcWorkspaceSession) << "workspace disconnect on the service failed:" << e.what();
        } catch (...) {
        }
    }
    // Reached after a failed call as well. It bumps a second time, so a flow begun during the wait
    // also ends: version 5 becomes 6 above and 7 here.
    setDisconnected();
    if (_backend.afterDisconnect)
        _backend.afterDisconnect();
}

bool WorkspaceSessionService::hasWsPermissionsAnySync(const QList<int> &bits) const
{
    // An empty list asks for nothing, so it passes even without a workspace and has to be tested
    // first.
    if (bits.isEmpty())
        return true;
    // A recorded id is enough here, so rights can be answered before setConnected.
    if (!_connected && _workspaceId.isEmpty())
        return false;
    if (!_memberAcl)
        return false;
    return _memberAcl->hasAny(bits);
}

#include "moc_workspace_session_service.cpp"
