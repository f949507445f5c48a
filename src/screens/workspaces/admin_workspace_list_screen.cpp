/*
 * Sets up the shared workspace list page with its own name, title and controller tag, and sends
 * both billing dialogs through showReasonDialog(), differing only in the ReasonAction.
 */
#include "screens/workspaces/admin_workspace_list_screen.h"

#include "core/i18n/text_keys.h"

AdminWorkspaceListScreen::AdminWorkspaceListScreen(WorkspaceListController* controller, QWidget* parent)
    : WorkspaceListPage(controller,
                        {QStringLiteral("AdminWorkspaceListScreen"), TR_KEY("admin_workspaces"), controllerTag, true},
                        parent)
{
    // Called from the constructor body, when the base page is complete.
    finishPage(nullptr);
}

QCoro::Task<void> AdminWorkspaceListScreen::showBillingBlockDialog(Workspace workspace)
{
    co_await showReasonDialog(std::move(workspace), ReasonAction::billingBlock);
}

QCoro::Task<void> AdminWorkspaceListScreen::showBillingActivateDialog(Workspace workspace)
{
    co_await showReasonDialog(std::move(workspace), ReasonAction::billingActivate);
}

#include "moc_admin_workspace_list_screen.cpp"
