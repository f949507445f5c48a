#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/workspaces/workspace_member.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class UserUseCases;
class WorkspaceUseCases;

// The members of the connected workspace, read-only: a list state over
// members (pages of 20 with a search) and a refresh that makes the table
// reload from the first page (the members' current online state). Views:
// "ws_members_toolbar" and "ws_members_table".
class WsMembersController : public MyController, public ListState<WorkspaceMember, QString>
{
    Q_OBJECT

public:
    using State = ListState<WorkspaceMember, QString>;

    static constexpr int kPageSize = 20;
    static inline const QString tableId = QStringLiteral("ws_members_table");
    static inline const QString toolbarId = QStringLiteral("ws_members_toolbar");

    explicit WsMembersController(std::shared_ptr<WorkspaceUseCases> workspaces = nullptr,
                                 std::shared_ptr<UserUseCases> users = nullptr, QObject* parent = nullptr);

    void onInit() override;

    const QList<WorkspaceMember>& members() const { return rows(); }
    std::optional<WorkspaceMember> findMember(const QString& userId) const;
    bool isRefreshing() const { return _refreshing; }
    int reloadCounter() const { return _reloadCounter; }
    std::shared_ptr<UserUseCases> userUseCases();

    // Empty when no workspace is connected (tests replace it).
    std::function<QString()> workspaceId;

    // One page of the connected workspace's members; without one, an empty
    // last page and no request. Failures reach the table, which shows them.
    QCoro::Task<ListPage<WorkspaceMember>> fetchPageForScroll(bool reset);
    // The refresh button: the table reloads from the first page.
    void refreshOnlineStatus();

    // The role label of a mask: the captions of its set bits, ascending,
    // joined by ", "; "—" for a member without roles.
    static QString roleLabel(qint64 acl);

    bool isListBusy() const override { return _refreshing; }

private:
    WorkspaceUseCases& workspaces();

    std::shared_ptr<WorkspaceUseCases> _workspaceUseCases;
    std::shared_ptr<UserUseCases> _userUseCases;
    bool _refreshing = false;
    int _reloadCounter = 0;
};
