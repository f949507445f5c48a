#pragma once

#include "domain/workspaces/workspace.h"
#include "screens/workspaces/yoo_kassa_top_up_input.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class QDialog;
class QWidget;
class WorkspaceListController;

// The workspace dialogs both workspace lists open, bound to a screen (the
// dialogs' context; each step stops once it is gone) and its controller.
namespace WorkspaceEditorFlows {

enum class EditorMode { user, admin };

QCoro::Task<void> showEventsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c, Workspace workspace);
QCoro::Task<void> showInvitationsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                        Workspace workspace);
QCoro::Task<void> showMembersDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                    Workspace workspace);
// The workspace's subscriptions with all plans, loaded together.
QCoro::Task<void> showSubscriptionsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                          Workspace workspace);
QCoro::Task<void> showTransactionsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                         Workspace workspace);

// The editor of a row (or of the workspace alone when the list no longer
// holds it), configured for the mode; the list reloads when it closes.
QCoro::Task<void> showEditDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c, Workspace workspace,
                                 EditorMode mode);

// The online top-up: answers the balance the service confirmed, or none
// when nothing was paid.
QCoro::Task<std::optional<QString>> showTopUpDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                                    Workspace workspace);

// One payment: create it, open its page in the browser, wait for the
// service's confirmation while the user pays. Answers the confirmed
// balance; none when the payment was not made, not confirmed, or the
// browser could not be opened (each told to the user).
QCoro::Task<std::optional<QString>> startYooKassaPayment(QPointer<QWidget> screen,
                                                         QPointer<WorkspaceListController> c, Workspace workspace,
                                                         YooKassaTopUpInput input);

// Blocks (or deletes, with `hardDelete`) the workspace and closes the
// confirmation when the controller reports success.
QCoro::Task<void> blockOrDeleteAndClose(QPointer<WorkspaceListController> c, Workspace workspace, bool hardDelete,
                                        QPointer<QDialog> dialog);

} // namespace WorkspaceEditorFlows
