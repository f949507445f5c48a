#pragma once

#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/workspaces/workspace_member.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class UserUseCases;
class WorkspaceUseCases;

// The members of the connected workspace, read-only: pages of 20 with a
// search, and a refresh that makes the table reload from the first page
// (the members' current online state). Views: "ws_members_toolbar" and
// "ws_members_table".
class WsMembersController : public MyController, public ListTableController
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static inline const QString tableId = QStringLiteral("ws_members_table");
    static inline const QString toolbarId = QStringLiteral("ws_members_toolbar");

    explicit WsMembersController(std::shared_ptr<WorkspaceUseCases> workspaces = nullptr,
                                 std::shared_ptr<UserUseCases> users = nullptr, QObject* parent = nullptr);

    void onInit() override;

    const QList<WorkspaceMember>& members() const { return _members; }
    std::optional<WorkspaceMember> findMember(const QString& userId) const;
    const QString& search() const { return _search; }
    bool isRefreshing() const { return _refreshing; }
    int reloadCounter() const { return _reloadCounter; }
    std::shared_ptr<UserUseCases> userUseCases();

    // Empty when no workspace is connected (tests replace it).
    std::function<QString()> workspaceId;

    // One page; failures are shown here and end the paging.
    QCoro::Task<ListPage<WorkspaceMember>> fetchPageForScroll(bool reset);
    // The refresh button: the table reloads from the first page.
    void refreshOnlineStatus();

    // The role label of a mask: the captions of its set bits, ascending,
    // joined by ", "; "—" for a member without roles.
    static QString roleLabel(qint64 acl);

    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& text) override;
    void selectAllFiltered() override {}
    void deselectAllFiltered() override {}
    void setRowSelected(const QString&, bool) override {}
    bool isRowSelected(const QString&) const override { return false; }
    bool isListBusy() const override { return _refreshing; }

private:
    WorkspaceUseCases& workspaces();

    std::shared_ptr<WorkspaceUseCases> _workspaceUseCases;
    std::shared_ptr<UserUseCases> _userUseCases;
    QList<WorkspaceMember> _members;
    QString _search;
    bool _refreshing = false;
    int _reloadCounter = 0;
};
