#pragma once

#include "screens/workspaces/workspace_roles.h"
#include "domain/workspaces/workspace_invite.h"
#include "screens/workspaces/workspace_remote_list_dialog.h"

#include <functional>

// The invitations of one workspace. Every request goes through the
// callbacks the opening screen binds to the workspace.
class WorkspaceInvitationsDialog : public WorkspaceRemoteListDialog
{
    Q_OBJECT

public:
    struct Callbacks {
        // (acl, expiresAt, maxUses) -> created
        std::function<QCoro::Task<bool>(qint64, std::optional<QString>, std::optional<int>)> onCreate;
        std::function<QCoro::Task<bool>(QString inviteId)> onDeactivate;
        std::function<QCoro::Task<QList<WorkspaceInvite>>(std::optional<QString> search)> onFetch;
    };

    WorkspaceInvitationsDialog(QWidget* context, Callbacks callbacks, WorkspaceRoles roles);

    const QList<WorkspaceInvite>& items() const { return _items; }

protected:
    QCoro::Task<int> fetchRows(std::optional<QString> search) override;
    void fillRows(QListWidget* list) override;
    int rowCount() const override { return int(_items.size()); }
    QCoro::Task<void> onAdd() override;
    QCoro::Task<void> onRowActivated(int row) override;

private:
    Callbacks _callbacks;
    WorkspaceRoles _roles;
    QList<WorkspaceInvite> _items;
};

// Opens the list and completes when it is closed.
QCoro::Task<void> showWorkspaceInvitationsDialog(QWidget* context, WorkspaceInvitationsDialog::Callbacks callbacks,
                                                 WorkspaceRoles roles);
