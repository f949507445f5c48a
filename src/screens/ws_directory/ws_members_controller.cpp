#include "screens/ws_directory/ws_members_controller.h"

#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
#include "domain/account/user_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "screens/workspaces/workspace_member_texts.h"

#include <QPointer>

WsMembersController::WsMembersController(std::shared_ptr<WorkspaceUseCases> workspaces,
                                         std::shared_ptr<UserUseCases> users, QObject* parent)
    : MyController(parent), _workspaceUseCases(std::move(workspaces)), _userUseCases(std::move(users))
{
    workspaceId = [] { return WorkspaceSessionService::instance().workspaceId(); };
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
    for (const WorkspaceMember& m : _members) {
        if (m.userId == userId) {
            return m;
        }
    }
    return std::nullopt;
}

QString WsMembersController::roleLabel(qint64 acl)
{
    return WorkspaceMemberTexts::resolveAclLabel(acl);
}

void WsMembersController::resetSearchState(const QString& text)
{
    _search = text.trimmed();
    page = 0;
    _members.clear();
    total = 0;
    totalPages = 0;
    startListGeneration();
}

QCoro::Task<ListPage<WorkspaceMember>> WsMembersController::fetchPageForScroll(bool reset)
{
    const QString ws = workspaceId ? workspaceId() : QString();
    if (ws.isEmpty()) {
        co_return ListPage<WorkspaceMember>{{}, true};
    }
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    QPointer<WsMembersController> self(this);
    const quint64 generation = reset ? startListGeneration() : listGeneration();
    const int previous = reset ? 0 : page;
    const std::optional<QString> search = _search.isEmpty() ? std::nullopt : std::optional<QString>(_search);
    auto call = workspaces().listMembers(kPageSize, ws, previous + 1, search);
    const PaginatedMembers reply = co_await std::move(call);
    if (!self || !isCurrentListGeneration(generation)) {
        // A newer search or refresh pages on its own.
        co_return ListPage<WorkspaceMember>{{}, true};
    }
    page = reply.page;
    total = int(reply.total);
    totalPages = reply.totalPages;
    if (previous == 0) {
        _members = reply.items;
    } else {
        _members += reply.items;
    }
    update({toolbarId});
    co_return ListPage<WorkspaceMember>{reply.items, page >= totalPages};
}

void WsMembersController::refreshOnlineStatus()
{
    if (_refreshing) {
        return;
    }
    _refreshing = true;
    update({toolbarId});
    ++_reloadCounter;
    reloadRequested = true;
    update({tableId, toolbarId});
    _refreshing = false;
    update({toolbarId});
}
