#include "app/session/workspace_session_service.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/account/user_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkspaceSession, "morlan.app.workspace")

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

void WorkspaceSessionService::setDisconnected()
{
    _connected = false;
    _workspaceId.clear();
    _workspaceName.clear();
    _memberAcl.reset();
    bump();
}

QCoro::Task<void> WorkspaceSessionService::loadAclWsInfo(QString workspaceId)
{
    WorkspaceSessionService &self = instance();
    self.setWorkspaceId(workspaceId);
    const Backend backend = self._backend;
    if (!backend.userUseCases || !backend.workspaceUseCases)
        co_return;
    try {
        const std::shared_ptr<UserUseCases> users = backend.userUseCases();
        const std::shared_ptr<WorkspaceUseCases> workspaces = backend.workspaceUseCases();
        const User me = co_await users->getCurrentUser();
        for (int page = 1;; ++page) {
            const PaginatedMembers members =
                co_await workspaces->listMembers(kMembersPageSize, workspaceId, page, std::nullopt);
            for (const WorkspaceMember &member : members.items) {
                if (member.userId == me.id) {
                    // Another workspace may have been chosen meanwhile.
                    if (self._workspaceId == workspaceId)
                        self.setMemberAcl(Acl::fromInt64(member.acl));
                    co_return;
                }
            }
            if (page >= members.totalPages)
                break;
        }
    } catch (const std::exception &e) {
        qCInfo(lcWorkspaceSession) << "member role lookup failed:" << e.what();
    } catch (...) {
        qCInfo(lcWorkspaceSession) << "member role lookup failed";
    }
}

QCoro::Task<void> WorkspaceSessionService::disconnect()
{
    WorkspaceSessionService &self = instance();
    const Backend backend = self._backend;
    if (backend.workspaceUseCases) {
        try {
            const std::shared_ptr<WorkspaceUseCases> workspaces = backend.workspaceUseCases();
            co_await workspaces->disconnect();
        } catch (const std::exception &e) {
            qCInfo(lcWorkspaceSession) << "the service did not end the workspace session:" << e.what();
        } catch (...) {
            qCInfo(lcWorkspaceSession) << "the service did not end the workspace session";
        }
    }
    self.setDisconnected();
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{
        AppMessageStatus::info, Translator::translate(TR_KEY("ws_disconnect")), TR_KEY("ws_disconnect")});
    if (backend.navigate)
        backend.navigate(kWorkspaceListRoute);
}
