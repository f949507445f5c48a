#pragma once

#include "domain/workspaces/workspace.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>
#include <QPointer>

class KitIconButton;
class MyText;
class WorkspaceListController;
class WorkspacesTableBox;

// Every workspace of the service, for privileged users
// ("/app/admin/workspace_list"): block, unblock and delete, billing block
// and activation with a reason, and the workspace editor with owner, plan,
// balance, subscriptions and transactions.
class AdminWorkspaceListScreen : public ListScreen
{
    Q_OBJECT

public:
    static inline const QString controllerTag = QStringLiteral("admin_ws_list");

    // `controller`: for tests; by default the screen registers its own.
    explicit AdminWorkspaceListScreen(WorkspaceListController* controller = nullptr, QWidget* parent = nullptr);

    WorkspaceListController* controller() const { return _controller; }
    WorkspacesTableBox* tableBox() const { return _table; }
    KitIconButton* refreshButton() const { return _refresh; }
    KitIconButton* selectionRefreshButton() const { return _selectionRefresh; }

    QCoro::Task<void> showEditDialog(Workspace workspace);
    QCoro::Task<void> showBlockDialog(Workspace workspace);
    QCoro::Task<void> showDeleteDialog(Workspace workspace);
    QCoro::Task<void> showUnblockDialog(Workspace workspace);
    QCoro::Task<void> showBillingBlockDialog(Workspace workspace);
    QCoro::Task<void> showBillingActivateDialog(Workspace workspace);

private:
    void refreshToolbar();
    QCoro::Task<void> showReasonDialog(Workspace workspace, bool billingBlock, bool billingActivate);
    QCoro::Task<void> showConfirm(Workspace workspace, bool hardDelete);

    QPointer<WorkspaceListController> _controller; // bound to the route
    WorkspacesTableBox* _table;
    KitIconButton* _refresh;
    KitIconButton* _selectionRefresh;
    MyText* _selectionText;
};
