/*
 * Feeds the members list of the connected workspace and signals its refreshes. Pages come through
 * the fetch callback set in the constructor, which fetchPageForScroll() lets run only when a
 * workspace is connected. A refresh loads nothing itself: it raises a counter and a request flag
 * and updates the views, and the table box compares the counter with the last one it saw.
 */
#include "screens/ws_directory/ws_members_controller.h"

#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
#include "core/i18n/text_keys.h"
#include "domain/account/user_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "screens/shared/workspaces/workspace_member_texts.h"

WsMembersController::WsMembersController(std::shared_ptr<WorkspaceUseCases> workspaces,
                                         std::shared_ptr<UserUseCases> users, QObject* parent)
    : MyController(parent)
    , State(this, {tableId, toolbarId, QString()}, kPageSize, [](const WorkspaceMember& m) { return m.userId; })
    , _workspaceUseCases(std::move(workspaces))
    , _userUseCases(std::move(users))
{
    setWorkspaceList();
    workspaceId = [] { return WorkspaceSessionService::instance().workspaceId(); };
    // Members are managed from the workspace hub; this list only reads.
    setRights(ListRights::readOnly(TR_KEY("ws_dir_no_rights")));
    setPageFetch(
        [this](int page, int limit, QString search) {
            const std::optional<QString> text = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
            // The inner lambda captures nothing and takes the running call as a parameter.
            // Parameters are kept in the coroutine's frame, while captures would be gone with the
            // temporary lambda once it suspends.
            return [](QCoro::Task<PaginatedMembers> call) -> QCoro::Task<ListFetch<WorkspaceMember>> {
                co_return listFetchOf(co_await std::move(call));
            }(this->workspaces().listMembers(limit, workspaceId(), page, text));
        },
        ERR_KEY("root.users_list.failed"));
}

void WsMembersController::onInit()
{
    if (!_workspaceUseCases) {
        _workspaceUseCases = getIt().getShared<WorkspaceUseCases>();
    }
    MyController::onInit();
}

WorkspaceUseCases& WsMembersController::workspaces()
{
    if (!_workspaceUseCases) {
        _workspaceUseCases = getIt().getShared<WorkspaceUseCases>();
    }
    return *_workspaceUseCases;
}

std::shared_ptr<UserUseCases> WsMembersController::userUseCases()
{
    if (!_userUseCases && getIt().isRegistered<UserUseCases>()) {
        _userUseCases = getIt().getShared<UserUseCases>();
    }
    return _userUseCases;
}

std::optional<WorkspaceMember> WsMembersController::findMember(const QString& userId) const
{
    if (userId.isEmpty()) {
        return std::nullopt;
    }
    return findRow(userId);
}

QString WsMembersController::roleLabel(qint64 acl)
{
    return WorkspaceMemberTexts::resolveAclLabel(acl);
}

QCoro::Task<ListPage<WorkspaceMember>> WsMembersController::fetchPageForScroll(bool reset)
{
    const QString ws = workspaceId ? workspaceId() : QString();
    // Covers a workspaceId that was cleared as well as one that returns an empty id.
    if (ws.isEmpty()) {
        co_return ListPage<WorkspaceMember>{{}, true};
    }
    co_return co_await fetchPage(reset);
}

void WsMembersController::refreshOnlineStatus()
{
    if (_refreshing) {
        return;
    }
    _refreshing = true;
    update({toolbarId});
    // The counter and the flag change before the table is updated, since its view reads the
    // counter to tell a refresh from an ordinary update.
    ++_reloadCounter;
    reloadRequested = true;
    update({tableId, toolbarId});
    _refreshing = false;
    // Once the flag is down, so that the toolbar enables its button again.
    update({toolbarId});
}

#include "moc_ws_members_controller.cpp"
