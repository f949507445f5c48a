#pragma once

#include "screens/workspaces/workspace_list_page.h"

class WorkspacesFab;

// The user's workspace hub ("/app/workspace/list"): the workspaces he owns
// or belongs to, connecting, joining by invitation, creating, and, where he
// may edit, the workspace editor with its members, invitations, journal,
// plan, subscriptions, transactions and the online top-up.
class WorkspaceListScreen : public WorkspaceListPage
{
    Q_OBJECT

public:
    // `controller`: for tests; by default the screen registers its own
    // (without a tag, so the confirmations and the table find it).
    explicit WorkspaceListScreen(WorkspaceListController* controller = nullptr, QWidget* parent = nullptr);

    WorkspacesFab* fab() const { return _fab; }

    void showJoinDialog();
    void showCreateDialog();
    QCoro::Task<void> showEventsDialog(Workspace workspace);
    QCoro::Task<void> showInvitationsDialog(Workspace workspace);
    QCoro::Task<void> showMembersDialog(Workspace workspace);

protected:
    void refreshToolbar() override;

private:
    WorkspacesFab* _fab;
};
