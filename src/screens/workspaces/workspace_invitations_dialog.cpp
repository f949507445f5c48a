/*
 * Shows the invitations of one workspace as a searchable list, with a creation form behind the add
 * action and a card behind a row. fetchRows stores the answer in _items, and fillRows and
 * onRowActivated read that same list, so a row number is an index into the answer stored last.
 * Both nested dialogs get their request callback from _callbacks, and an accepted one makes the
 * list load again under the current query.
 */
#include "screens/workspaces/workspace_invitations_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/workspaces/workspace_invite_card_dialog.h"
#include "screens/workspaces/workspace_invite_create_dialog.h"
#include "screens/shared/workspaces/workspace_member_texts.h"
#include "screens/workspaces/workspace_remote_list_rows.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include "ui/kit/my_text.h"

#include <QListWidget>
#include <QPointer>

WorkspaceInvitationsDialog::WorkspaceInvitationsDialog(QWidget* context, Callbacks callbacks, WorkspaceRoles roles)
    : WorkspaceRemoteListDialog(context, TR_KEY("workspace_invitations_btn"), 460),
      _callbacks(std::move(callbacks)), _roles(std::move(roles))
{
    setObjectName(QStringLiteral("WorkspaceInvitationsDialog"));
    scheduleFirstLoad();
}

QCoro::Task<int> WorkspaceInvitationsDialog::fetchRows(std::optional<QString> search)
{
    QPointer<WorkspaceInvitationsDialog> self(this);
    // Copied into the coroutine frame, so that the function being awaited does not die with
    // _callbacks when the dialog goes before the answer.
    const auto onFetch = _callbacks.onFetch;
    QList<WorkspaceInvite> items = co_await onFetch(search);
    // Counted before the move below empties items, so the count is right whether or not the dialog
    // is still there to keep the rows.
    const int count = int(items.size());
    if (self) {
        _items = std::move(items);
    }
    co_return count;
}

void WorkspaceInvitationsDialog::fillRows(QListWidget* list)
{
    for (const WorkspaceInvite& invite : _items) {
        QStringList lines;
        lines << kitTranslate(TR_KEY("workspace_member_acl")) + QStringLiteral(": ") +
                     WorkspaceMemberTexts::resolveAclLabel(invite.acl);
        lines << kitTranslate(TR_KEY("workspace_invite_used_count")) + QStringLiteral(": ") +
                     WorkspaceMemberTexts::usedCount(invite, QStringLiteral("/"));
        if (invite.expiresAt) {
            lines << kitTranslate(TR_KEY("workspace_invite_expires")) + QStringLiteral(": ") +
                         workspaceDateTime(invite.expiresAt);
        }
        lines << kitTranslate(TR_KEY("workspace_invite_is_active")) + QStringLiteral(": ") +
                     (invite.isActive ? QStringLiteral("✓") : QStringLiteral("✗"));
        addWorkspaceListRow(list, invite.isActive ? QStringLiteral("●") : QStringLiteral("○"),
                            invite.isActive ? QStringLiteral("#1E88E5") : QStringLiteral("#4A6078"),
                            WorkspaceMemberTexts::shortToken(invite.token), lines);
    }
}

QCoro::Task<void> WorkspaceInvitationsDialog::onAdd()
{
    QPointer<WorkspaceInvitationsDialog> self(this);
    auto* form = new WorkspaceInviteCreateDialog(nestedContext(), _callbacks.onCreate, _roles);
    QPointer<WorkspaceInviteCreateDialog> formGuard(form);
    const int result = co_await KitDialogRunner::run(form);
    // The form accepts itself once its invitation is created; cancelled, it leaves the list as it
    // was. self is asked because the dialog may have been destroyed while the form was open.
    if (result == QDialog::Accepted && self) {
        co_await loadList(query());
    }
}

QCoro::Task<void> WorkspaceInvitationsDialog::onRowActivated(int row)
{
    // With three invitations the rows 0 to 2 pass; -1 or 3 opens nothing instead of reading past
    // _items.
    if (row < 0 || row >= _items.size()) {
        co_return;
    }
    QPointer<WorkspaceInvitationsDialog> self(this);
    // The card takes the invitation by value, so a reload that replaces _items does not change
    // what it shows.
    auto* card = new WorkspaceInviteCardDialog(nestedContext(), _items[row], _callbacks.onDeactivate);
    const int result = co_await KitDialogRunner::run(card);
    if (result == QDialog::Accepted && self) {
        co_await loadList(query());
    }
}

QCoro::Task<void> showWorkspaceInvitationsDialog(QWidget* context, WorkspaceInvitationsDialog::Callbacks callbacks,
                                                 WorkspaceRoles roles)
{
    auto* dialog = new WorkspaceInvitationsDialog(context, std::move(callbacks), std::move(roles));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_invitations_dialog.cpp"
