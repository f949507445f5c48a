/*
 * Adds the hub's own parts to the workspace page: a floating button for creating and joining, and
 * the events, invitations and members dialogs. The create and join dialogs hand their input to the
 * controller through callbacks that return a task with the outcome. The floating button's busy
 * state follows the create operation through refreshToolbar().
 */
#include "screens/workspaces/workspace_list_screen.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/workspaces/workspace_create_dialog.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspaces_fab.h"
#include "ui/kit/kit_dialog_runner.h"

#include <QPointer>

WorkspaceListScreen::WorkspaceListScreen(WorkspaceListController* controller, QWidget* parent)
    : WorkspaceListPage(controller, {QStringLiteral("WorkspaceListScreen"), TR_KEY("workspace_list"), QString(), false},
                        parent)
{
    QPointer<WorkspaceListScreen> self(this);
    // Has to be set before finishPage(), which already calls this class's refreshToolbar() and so
    // uses _fab.
    _fab = new WorkspacesFab([self] { if (self) self->showCreateDialog(); },
                             [self] { if (self) self->showJoinDialog(); });
    finishPage(_fab);
}

void WorkspaceListScreen::refreshToolbar()
{
    WorkspaceListPage::refreshToolbar();
    // The base method returns early without a controller but does not stop this one, so the check
    // is repeated.
    if (controller()) {
        _fab->setBusy(controller()->isCreateWorkspaceSubmitting());
    }
}

void WorkspaceListScreen::showJoinDialog()
{
    QPointer<WorkspaceListController> c(controller());
    auto* dialog = new WorkspaceJoinDialog(this, [c](QString text) -> QCoro::Task<bool> {
        if (!c) {
            // Gives the dialog a finished task with false when the controller is gone. The inner
            // lambda captures nothing, so its coroutine does not depend on the temporary.
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return c->joinWorkspaceByInvite(text);
    });
    detachTask(KitDialogRunner::run(dialog));
}

void WorkspaceListScreen::showCreateDialog()
{
    QPointer<WorkspaceListController> c(controller());
    // While a create is still running, a second dialog is not opened.
    if (!c || c->isCreateWorkspaceSubmitting()) {
        return;
    }
    // The controller is checked again on submit, since it may have gone while the dialog was open.
    auto* dialog = new WorkspaceCreateDialog(this, [c](QString description, QString name) {
        if (!c) {
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return c->createWorkspace(description, name);
    });
    detachTask(KitDialogRunner::run(dialog));
}

QCoro::Task<void> WorkspaceListScreen::showEventsDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showEventsDialog(this, controller(), std::move(workspace));
}

QCoro::Task<void> WorkspaceListScreen::showInvitationsDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showInvitationsDialog(this, controller(), std::move(workspace));
}

QCoro::Task<void> WorkspaceListScreen::showMembersDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showMembersDialog(this, controller(), std::move(workspace));
}

#include "moc_workspace_list_screen.cpp"
