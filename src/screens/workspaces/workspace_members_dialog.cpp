/*
 * Fills the remote list dialog with the members of a workspace and opens a form to add one or a
 * card to change one. fetchRows() stores the fetched members in _items, and fillRows() turns them
 * into rows in the same order, so a row number is also an index into _items. When the form or the
 * card ends as accepted, the list is loaded again, so what is shown comes from a new fetch and not
 * from a local edit.
 */
#include "screens/workspaces/workspace_members_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/workspaces/workspace_member_add_dialog.h"
#include "screens/workspaces/workspace_member_card_dialog.h"
#include "screens/shared/workspaces/workspace_member_texts.h"
#include "screens/workspaces/workspace_remote_list_rows.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

WorkspaceMembersDialog::WorkspaceMembersDialog(QWidget* context, Callbacks callbacks, WorkspaceRoles roles)
    : WorkspaceRemoteListDialog(context, TR_KEY("workspace_members_btn"), 460), _callbacks(std::move(callbacks)),
      _roles(std::move(roles))
{
    setObjectName(QStringLiteral("WorkspaceMembersDialog"));
    scheduleFirstLoad();
}

QCoro::Task<int> WorkspaceMembersDialog::fetchRows(std::optional<QString> search)
{
    QPointer<WorkspaceMembersDialog> self(this);
    // Copied to the coroutine frame, since the dialog may be destroyed while the fetch is awaited.
    const auto onFetch = _callbacks.onFetch;
    QList<WorkspaceMember> items = co_await onFetch(search);
    // Counted before the move, which leaves the local list empty, and answered even when the
    // dialog is gone.
    const int count = int(items.size());
    if (self) {
        _items = std::move(items);
    }
    co_return count;
}

void WorkspaceMembersDialog::fillRows(QListWidget* list)
{
    for (const WorkspaceMember& member : _items) {
        QStringList lines;
        if (!member.name.isEmpty()) {
            lines << member.name;
        }
        lines << kitTranslate(TR_KEY("workspace_member_acl")) + QStringLiteral(": ") +
                     WorkspaceMemberTexts::resolveAclLabel(member.acl);
        if (member.joinedAt) {
            lines << kitTranslate(TR_KEY("workspace_member_joined")) + QStringLiteral(": ") +
                         workspaceDateTime(member.joinedAt);
        }
        addWorkspaceListRow(list, QStringLiteral("●"), QStringLiteral("#1E88E5"), member.email, lines);
    }
}

QCoro::Task<void> WorkspaceMembersDialog::onAdd()
{
    QPointer<WorkspaceMembersDialog> self(this);
    auto* form = new WorkspaceMemberAddDialog(nestedContext(), _callbacks.onAdd, _roles);
    const int result = co_await KitDialogRunner::run(form);
    if (result == QDialog::Accepted && self) {
        // The text as typed, not the trimmed query.
        co_await loadList(filterEdit()->text());
    }
}

QCoro::Task<void> WorkspaceMembersDialog::onRowActivated(int row)
{
    // With three members only rows 0 to 2 pass; any other number is ignored instead of being used
    // as an index.
    if (row < 0 || row >= _items.size()) {
        co_return;
    }
    QPointer<WorkspaceMembersDialog> self(this);
    // The card takes the member by value, so replacing _items later does not affect an open card.
    auto* card = new WorkspaceMemberCardDialog(nestedContext(), _items[row], _callbacks.onRemove, _callbacks.onUpdateAcl, _roles);
    const int result = co_await KitDialogRunner::run(card);
    if (result == QDialog::Accepted && self) {
        // Loads with the current query, so the user's filter stays in force after a change.
        co_await loadList(query());
    }
}

QCoro::Task<void> showWorkspaceMembersDialog(QWidget* context, WorkspaceMembersDialog::Callbacks callbacks,
                                             WorkspaceRoles roles)
{
    // The coroutine ends when the dialog has finished; its result is not passed on.
    auto* dialog = new WorkspaceMembersDialog(context, std::move(callbacks), std::move(roles));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_members_dialog.cpp"
