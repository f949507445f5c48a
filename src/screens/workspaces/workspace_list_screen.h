#pragma once

#include "domain/workspaces/workspace.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>
#include <QPointer>

class KitIconButton;
class MyText;
#include "screens/workspaces/workspace_list_controller.h"
class WorkspacesFab;
class WorkspacesTableBox;

// The user's workspace hub ("/app/workspace/list"): the workspaces he owns
// or belongs to, connecting, joining by invitation, creating, and, where he
// may edit, the workspace editor with its members, invitations, journal,
// plan, subscriptions, transactions and the online top-up.
class WorkspaceListScreen : public ListScreen
{
    Q_OBJECT

public:
    // `controller`: for tests; by default the screen registers its own.
    explicit WorkspaceListScreen(WorkspaceListController* controller = nullptr, QWidget* parent = nullptr);

    WorkspaceListController* controller() const { return _controller; }
    WorkspacesTableBox* tableBox() const { return _table; }
    WorkspacesFab* fab() const { return _fab; }
    KitIconButton* refreshButton() const { return _refresh; }
    KitIconButton* selectionRefreshButton() const { return _selectionRefresh; }

    void showJoinDialog();
    void showCreateDialog();
    QCoro::Task<void> showEventsDialog(Workspace workspace);
    QCoro::Task<void> showInvitationsDialog(Workspace workspace);
    QCoro::Task<void> showMembersDialog(Workspace workspace);
    // The workspace editor (the list reloads when it closes).
    QCoro::Task<void> showEditDialog(Workspace workspace);
    QCoro::Task<void> showBlockDialog(Workspace workspace);
    QCoro::Task<void> showDeleteDialog(Workspace workspace);
    QCoro::Task<void> showUnblockDialog(Workspace workspace);

private:
    void refreshToolbar();

    QPointer<WorkspaceListController> _controller; // bound to the route
    WorkspacesTableBox* _table;
    WorkspacesFab* _fab;
    KitIconButton* _refresh;
    KitIconButton* _selectionRefresh;
    MyText* _selectionText;
};
