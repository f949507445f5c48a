/*
 * Declares the member list of a workspace on top of the remote list dialog, with the last fetched
 * members as its only data of its own besides the callbacks and roles.
 */
#pragma once

#include "screens/workspaces/workspace_roles.h"
#include "domain/workspaces/workspace_member.h"
#include "screens/workspaces/workspace_remote_list_dialog.h"

#include <functional>

// The members of one workspace. Every request goes through the callbacks
// the opening screen binds to the workspace.
class WorkspaceMembersDialog : public WorkspaceRemoteListDialog
{
    Q_OBJECT

public:
    // For onAdd, onRemove and onUpdateAcl an answer of true closes the form or card as accepted,
    // which makes the list load again; false keeps it open.
    struct Callbacks {
        std::function<QCoro::Task<bool>(QString email, qint64 acl)> onAdd;
        std::function<QCoro::Task<QList<WorkspaceMember>>(std::optional<QString> search)> onFetch;
        std::function<QCoro::Task<bool>(QString userId)> onRemove;
        std::function<QCoro::Task<bool>(QString userId, qint64 acl)> onUpdateAcl;
    };

    WorkspaceMembersDialog(QWidget* context, Callbacks callbacks, WorkspaceRoles roles);

    const QList<WorkspaceMember>& items() const { return _items; }

protected:
    QCoro::Task<int> fetchRows(std::optional<QString> search) override;
    void fillRows(QListWidget* list) override;
    int rowCount() const override { return int(_items.size()); }
    QCoro::Task<void> onAdd() override;
    QCoro::Task<void> onRowActivated(int row) override;

private:
    Callbacks _callbacks;
    WorkspaceRoles _roles;
    // Replaced as a whole by each fetch that ends while the dialog lives; row numbers index into
    // it.
    QList<WorkspaceMember> _items;
};

QCoro::Task<void> showWorkspaceMembersDialog(QWidget* context, WorkspaceMembersDialog::Callbacks callbacks,
                                             WorkspaceRoles roles);
