#pragma once

#include "screens/workspaces/workspace_list_page.h"

// Every workspace of the service, for privileged users
// ("/app/admin/workspace_list"): block, unblock and delete, billing block
// and activation with a reason, and the workspace editor with owner, plan,
// balance, subscriptions and transactions.
class AdminWorkspaceListScreen : public WorkspaceListPage
{
    Q_OBJECT

public:
    static inline const QString controllerTag = QStringLiteral("admin_ws_list");

    // `controller`: for tests; by default the screen registers its own.
    explicit AdminWorkspaceListScreen(WorkspaceListController* controller = nullptr, QWidget* parent = nullptr);

    QCoro::Task<void> showBillingBlockDialog(Workspace workspace);
    QCoro::Task<void> showBillingActivateDialog(Workspace workspace);
};
