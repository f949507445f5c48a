/*
 * Opens the dialogs around one workspace: each flow reads what its dialog needs from the
 * controller, wraps the controller's requests in callbacks and awaits the dialog. showEditDialog
 * is the hub, since its callbacks start the other flows with the editor as their screen, and in
 * user mode its top-up leads through showTopUpDialog to startYooKassaPayment. Every await lets the
 * event loop run, so the screen and the controller are held as QPointers and tested again before
 * use. Arguments are taken by value because a coroutine outlives the call that started it.
 */
#include "screens/workspaces/workspace_editor_flows.h"

#include "app/session/permissions/ws_permission_localizer.h"
#include "app/session/session_scope.h"
#include "app/url_service.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/workspaces/workspace_admin_edit_dialog.h"
#include "screens/workspaces/workspace_events_dialog.h"
#include "screens/workspaces/workspace_invitations_dialog.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_members_dialog.h"
#include "screens/workspaces/workspace_payment_wait_dialog.h"
#include "screens/workspaces/workspace_roles.h"
#include "screens/workspaces/workspace_subscriptions_dialog.h"
#include "screens/workspaces/workspace_top_up_dialog.h"
#include "screens/workspaces/workspace_transactions_dialog.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include <QDialog>
#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWorkspaceFlows, "morlan.workspaces.flows")

namespace WorkspaceEditorFlows {

namespace {

// A task that is finished at once with a default value: false, an empty list or no value. The
// callbacks below return it when the controller is gone, because both branches of their
// conditional must be a task of the same type.
template <typename T>
QCoro::Task<T> nothing()
{
    co_return T{};
}

void showInfoKey(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::info, kitTranslate(key), key});
}

// The deduction the hub does not offer. A coroutine of its own: its
// argument lives in its frame, not in a lambda the editor may drop.
QCoro::Task<std::optional<QString>> showNotImplemented(QPointer<QWidget> screen)
{
    if (screen) {
        const QString text = kitTranslate(TR_KEY("admin_org_stub_not_implemented"));
        co_await showInfoDialog(screen, text, text);
    }
    // None is also what an unpaid top-up answers, so the editor receives no new balance from here.
    co_return std::nullopt;
}

// The workspace's roles for the member and invitation dialogs; when they
// cannot be read, the dialogs' role lists say so and read them again.
QCoro::Task<WorkspaceRoles> readRoles(QPointer<WorkspaceListController> c)
{
    if (!c) {
        co_return WorkspaceRoles();
    }
    std::optional<QList<AclRole>> roles = co_await c->fetchWsAclRoles();
    if (roles) {
        co_return WorkspaceRoles(std::move(*roles));
    }
    // The reader may be called long after this coroutine has ended, so it holds the guarded
    // pointer by value and tests it at each call.
    co_return WorkspaceRoles::unread([c] {
        return c ? c->fetchWsAclRoles() : nothing<std::optional<QList<AclRole>>>();
    });
}

// Reads the plans again for a dialog that could not show them.
WorkspacePlansRead plansReader(QPointer<WorkspaceListController> c, std::optional<QString> workspaceId)
{
    // The id is captured by value and each call starts a new request, so the function can be kept
    // and used repeatedly.
    return [c, workspaceId] { return c ? c->fetchAllPlans(workspaceId) : nothing<std::optional<WorkspacePlans>>(); };
}

void showWarningKey(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(
        ResolvedAppMessage{AppMessageStatus::warn, kitTranslate(key), key});
}

} // namespace

QCoro::Task<void> showEventsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c, Workspace workspace)
{
    if (!c) {
        co_return;
    }
    std::optional<QList<WorkspaceAuditEvent>> events = co_await c->fetchWorkspaceEvents(workspace.id);
    // A journal that could not be read is not shown as an empty one: the
    // failure's message says why, and the button asks again.
    if (!screen || !events) {
        co_return;
    }
    co_await showWorkspaceEventsDialog(screen, std::move(*events));
}

QCoro::Task<void> showInvitationsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                        Workspace workspace)
{
    // Awaited before the dialog is built, and the pointers are tested only afterwards, since the
    // screen may have closed during the load. The same happens after the roles are read.
    co_await WsPermissionLocalizer::ensureLoaded();
    if (!screen || !c) {
        co_return;
    }
    WorkspaceRoles roles = co_await readRoles(c);
    if (!screen || !c) {
        co_return;
    }
    const QString id = workspace.id;
    WorkspaceInvitationsDialog::Callbacks callbacks;
    // The callbacks keep only the id, not the whole workspace. The dialog does not know which
    // workspace it serves; the id is added here as the last argument.
    callbacks.onCreate = [c, id](qint64 acl, std::optional<QString> expiresAt, std::optional<int> maxUses) {
        return c ? c->createWorkspaceInvite(acl, expiresAt, maxUses, id) : nothing<bool>();
    };
    callbacks.onDeactivate = [c, id](QString inviteId) {
        return c ? c->deactivateWorkspaceInvite(inviteId, id) : nothing<bool>();
    };
    callbacks.onFetch = [c, id](std::optional<QString> search) {
        return c ? c->fetchWorkspaceInvites(id, search) : nothing<QList<WorkspaceInvite>>();
    };
    co_await showWorkspaceInvitationsDialog(screen, std::move(callbacks), std::move(roles));
}

QCoro::Task<void> showMembersDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                    Workspace workspace)
{
    co_await WsPermissionLocalizer::ensureLoaded();
    if (!screen || !c) {
        co_return;
    }
    WorkspaceRoles roles = co_await readRoles(c);
    if (!screen || !c) {
        co_return;
    }
    const QString id = workspace.id;
    WorkspaceMembersDialog::Callbacks callbacks;
    // The dialog passes the address first and the access value second, while the controller takes
    // them the other way round. Keep the order in mind when changing either signature.
    callbacks.onAdd = [c, id](QString email, qint64 acl) {
        return c ? c->addMemberToWorkspace(acl, email, id) : nothing<bool>();
    };
    callbacks.onFetch = [c, id](std::optional<QString> search) {
        return c ? c->fetchWorkspaceMembers(id, search) : nothing<QList<WorkspaceMember>>();
    };
    callbacks.onRemove = [c, id](QString userId) {
        return c ? c->removeMemberFromWorkspace(userId, id) : nothing<bool>();
    };
    callbacks.onUpdateAcl = [c, id](QString userId, qint64 acl) {
        return c ? c->updateMemberAclForWorkspace(userId, acl, id) : nothing<bool>();
    };
    co_await showWorkspaceMembersDialog(screen, std::move(callbacks), std::move(roles));
}

QCoro::Task<void> showSubscriptionsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                          Workspace workspace)
{
    if (!c) {
        co_return;
    }
    // Both requests are under way before either is awaited.
    auto subscriptionsTask = c->fetchWorkspaceSubscriptions(workspace.id);
    auto plansTask = c->fetchAllPlans(std::nullopt);
    // Awaiting one after the other costs the longer of the two times, not their sum: requests of
    // 300 ms and 500 ms take about 500 ms together.
    std::optional<QList<BillingSubscription>> subscriptions = co_await subscriptionsTask;
    std::optional<WorkspacePlans> plans = co_await plansTask;
    // Subscriptions are required, plans are not: without plans the dialog still opens, with an
    // empty plan list and a way to read them again.
    if (!screen || !subscriptions) {
        co_return; // the failure's message says why, as for the events
    }
    // An empty function tells that the plans were read. A list that was read and holds nothing
    // gets no reader, so a failure stays distinct from an empty result.
    const WorkspacePlansRead readPlansAgain = plans ? WorkspacePlansRead() : plansReader(c, std::nullopt);
    const WorkspacePlans shown = plans.value_or(WorkspacePlans{});
    auto dialog = showWorkspaceSubscriptionsDialog(shown.items, screen, std::move(*subscriptions), shown.hasMore,
                                                   readPlansAgain);
    co_await dialog;
}

QCoro::Task<void> showTransactionsDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                         Workspace workspace)
{
    if (!c) {
        co_return;
    }
    auto transactions = co_await c->fetchWorkspaceTransactions(workspace.id);
    if (!screen || !transactions) {
        co_return; // the failure's message says why, as for the events
    }
    auto dialog = showWorkspaceTransactionsDialog(screen, transactions->items, transactions->hasMore);
    co_await dialog;
}

QCoro::Task<void> showEditDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c, Workspace workspace,
                                 EditorMode mode)
{
    if (!c) {
        co_return;
    }
    WorkspaceDetail detail;
    // The fallback when filteredWorkspaces() does not return this workspace: the other fields of
    // the detail keep their defaults. A row with the same id replaces the whole detail.
    detail.workspace = workspace;
    for (const WorkspaceDetail& d : c->filteredWorkspaces()) {
        if (d.workspace.id == workspace.id) {
            detail = d;
            break;
        }
    }
    const bool admin = mode == EditorMode::admin;
    // GCC 12 may destroy a temporary inside a co_await expression twice:
    // the arguments are named and the task is awaited by name.
    const std::optional<QString> plansFor = admin ? std::nullopt : std::optional<QString>(workspace.id);
    // Admin mode asks without a workspace id, user mode with this one. The same plansFor goes into
    // the reader below, so that reading again asks the same question.
    auto plansTask = c->fetchAllPlans(plansFor);
    const std::optional<WorkspacePlans> read = co_await plansTask;
    if (!screen || !c) {
        co_return;
    }
    // The optional in read is kept beside plans, because after value_or a failed request and an
    // empty list look alike.
    const WorkspacePlans plans = read.value_or(WorkspacePlans{});
    const QString id = workspace.id;
    WorkspaceEditorCallbacks callbacks;
    callbacks.onPlanChange = [c, workspace](QString planId) {
        return c ? c->setWorkspacePlan(workspace, planId) : nothing<bool>();
    };
    callbacks.onSave = [c, workspace](QString name, QString description) {
        return c ? c->editWorkspace(description, name, workspace) : nothing<bool>();
    };
    callbacks.onAutoRenew = [c, id](bool on) { return c ? c->setAutoRenew(on, id) : nothing<bool>(); };
    // The context given by the editor becomes the screen of the nested flow, so that flow stops
    // when that widget is gone, even if the list's own screen is still there.
    callbacks.onEvents = [c, workspace](QWidget* context) {
        return WorkspaceEditorFlows::showEventsDialog(context, c, workspace);
    };
    callbacks.onInvitations = [c, workspace](QWidget* context) {
        return WorkspaceEditorFlows::showInvitationsDialog(context, c, workspace);
    };
    callbacks.onMembers = [c, workspace](QWidget* context) {
        return WorkspaceEditorFlows::showMembersDialog(context, c, workspace);
    };
    callbacks.onSubscriptions = [c, workspace](QWidget* context) {
        return WorkspaceEditorFlows::showSubscriptionsDialog(context, c, workspace);
    };
    callbacks.onTransactions = [c, workspace](QWidget* context) {
        return WorkspaceEditorFlows::showTransactionsDialog(context, c, workspace);
    };
    // Otherwise the callback stays empty: a user who is not the owner gets no function for handing
    // over the workspace.
    if (admin || c->isOwner(workspace)) {
        callbacks.onTransferOwner = [c, id](QString email) {
            return c ? c->transferOwnershipForWorkspace(email, id) : nothing<bool>();
        };
    }
    WorkspaceEditorOptions options;
    options.morePlans = plans.hasMore;
    if (!read) {
        options.readPlansAgain = plansReader(c, plansFor);
    }
    // Admin mode changes the balance directly by the amount typed into the editor. User mode sends
    // the top-up through the payment dialogs and answers a deduction with a notice.
    if (admin) {
        options.onTopUpBalance = [c, workspace](QString amount) {
            return c ? c->setWorkspaceBalance(workspace, amount) : nothing<std::optional<QString>>();
        };
        options.onTopDownBalance = [c, workspace](QString amount) {
            return c ? c->deductWorkspaceBalance(workspace, amount) : nothing<std::optional<QString>>();
        };
    } else {
        options.useSingleTopUpButton = true;
        options.restrictInactivePlansToCurrentSelection = true;
        // These two flows use the list's screen and not the editor as their context, unlike the
        // callbacks above that receive a context from the editor.
        options.onTopUpDirect = [screen, c, workspace]() { return showTopUpDialog(screen, c, workspace); };
        options.onTopDownDirect = [screen]() { return showNotImplemented(screen); };
    }
    auto editor = showWorkspaceAdminEditDialog(plans.items, screen, detail, std::move(callbacks), std::move(options));
    co_await editor;
    // Runs however the editor was closed, since plan, balance or owner may have been changed by
    // the callbacks without a final save.
    if (screen && c) {
        co_await c->loadWorkspaces();
    }
}

QCoro::Task<std::optional<QString>> showTopUpDialog(QPointer<QWidget> screen, QPointer<WorkspaceListController> c,
                                                    Workspace workspace)
{
    if (!screen || !c) {
        co_return std::nullopt;
    }
    // The submit callback can tell the dialog only yes or no, so the balance travels through this
    // shared value. Shared ownership keeps it alive for a submit that is still running when this
    // coroutine has ended.
    auto paid = std::make_shared<std::optional<QString>>();
    WorkspaceTopUpDialog::Submit submit = [screen, c, workspace, paid](YooKassaTopUpInput input) -> QCoro::Task<bool> {
        // The inner lambda captures nothing and takes all it needs as parameters, which are copied
        // into the coroutine's frame. Captures would stay in the lambda object, and that may be
        // gone when the suspended payment resumes.
        return [](QPointer<QWidget> s, QPointer<WorkspaceListController> ctl, Workspace w, YooKassaTopUpInput in,
                  std::shared_ptr<std::optional<QString>> out) -> QCoro::Task<bool> {
            // A balance of "150.00" is stored and answered with true. No balance answers false and
            // leaves the shared value as it was.
            const std::optional<QString> balance = co_await startYooKassaPayment(s, ctl, w, in);
            if (balance) {
                *out = balance;
            }
            co_return balance.has_value();
        }(screen, c, workspace, std::move(input), paid);
    };
    WorkspaceTopUpDialog::Lookup lookup = [c](QString inn) {
        return c ? c->lookupOrgShortNameByInn(inn) : nothing<std::optional<QString>>();
    };
    co_await showYooKassaTopUpPaymentDialog(screen, std::move(submit), std::move(lookup));
    const std::optional<QString> result = *paid;
    co_return result;
}

QCoro::Task<std::optional<QString>> startYooKassaPayment(QPointer<QWidget> screen,
                                                         QPointer<WorkspaceListController> c, Workspace workspace,
                                                         YooKassaTopUpInput input)
{
    if (!c) {
        co_return std::nullopt;
    }
    // Whether the payment was made is said to the user who paid whatever
    // became of the editor, once it is known.
    const AppMessageScope said = SessionScope::signInMessages();
    const std::optional<YooKassaPaymentSession> payment = co_await c->createYooKassaPayment(
        workspace, input.amount, input.payerName, input.payerInn, payerTypeCode(input.payerType));
    // Without a screen there is nobody to pay, so the browser is not opened even though the
    // payment has been created.
    if (!payment || !screen || !c) {
        co_return std::nullopt;
    }
    const QUrl page = buildYooKassaRedirectUrl(UrlService::webOrigin(), payment->confirmationToken);
    // The address carries the payment's token: it is not logged.
    const QString address = page.toString(QUrl::FullyEncoded);
    const bool opened = co_await UrlService::goToUrl(address);
    if (!screen || !c) {
        co_return std::nullopt;
    }
    const QString title = kitTranslate(TR_KEY("workspace_top_up_balance"));
    // A page that did not open ends the flow before any check of the payment, with a dialog
    // instead of the paid or not paid message.
    if (!opened) {
        const QString message = kitTranslate(TR_KEY("workspace_top_up_browser_failed"));
        co_await showInfoDialog(screen, message, title);
        co_return std::nullopt;
    }

    // What the checks found: whether the service confirmed the payment and
    // the balance it reported.
    struct Outcome {
        // Only ever raised: a later check with another status, or one that fails, does not take
        // the confirmation back.
        bool confirmed = false;
        std::optional<QString> balance;
    };
    // Shared by the checks of the wait dialog and the last check made here, so that both add to
    // one result. Each running check holds its own reference.
    auto outcome = std::make_shared<Outcome>();
    const QString paymentId = payment->paymentId;
    // Answers the balance, while the confirmation is recorded on the side in the outcome. The two
    // are independent: a status of "pending" with a balance of "500" answers "500" and leaves
    // confirmed false, which is why the code below tests confirmed and not the answer.
    auto check = [c, workspace, paymentId, outcome]() -> QCoro::Task<std::optional<QString>> {
        return [](QPointer<WorkspaceListController> ctl, Workspace w, QString id,
                  std::shared_ptr<Outcome> out) -> QCoro::Task<std::optional<QString>> {
            if (!ctl) {
                co_return std::nullopt;
            }
            const std::optional<YooKassaCheckResult> result = co_await ctl->checkYooKassaPayment(w, id);
            if (!result) {
                co_return std::nullopt;
            }
            // Either sign is enough, so a payment whose balance was already updated counts as made
            // whatever its status says.
            if (result->status == QLatin1String("succeeded") || result->balanceUpdated) {
                out->confirmed = true;
            }
            if (result->balance) {
                out->balance = result->balance->amount;
                co_return result->balance->amount;
            }
            co_return std::nullopt;
        }(c, workspace, paymentId, outcome);
    };
    auto* wait = new WorkspacePaymentWaitDialog(
        screen, title, kitTranslate(TR_KEY("workspace_top_up_browser_opened")),
        c->currentBalanceAmount(workspace.id), check);
    co_await KitDialogRunner::run(wait);
    // Known once the service confirmed it or the last check was asked;
    // said then, whatever became of the screen (and while it is there, as
    // it was).
    bool known = outcome->confirmed;
    // Without a controller no last check can be made, and an unconfirmed payment then stays
    // unknown.
    if (!outcome->confirmed && c) {
        // The payer may have finished just before the dialog was closed.
        co_await check();
        // Set even when the check brought no result: the question was asked, and an outcome still
        // unconfirmed is reported as not paid.
        known = true;
    }
    // Silent only when the screen is gone and nothing is known. With the screen still open, an
    // unconfirmed payment gets the warning even if the controller has gone.
    if (known || screen) {
        // The scope was taken before the first await and is in force just for this block, so the
        // message belongs to the sign-in that started the payment.
        const AppMessageScopeGuard within(said);
        if (outcome->confirmed) {
            showInfoKey(TR_KEY("workspace_top_up_paid"));
        } else {
            showWarningKey(TR_KEY("workspace_top_up_not_paid"));
        }
    }
    // Comes after the message on purpose: the user hears about the payment even with the screen
    // closed, while the balance is answered only to a screen that is still there.
    if (!screen || !outcome->confirmed) {
        co_return std::nullopt;
    }
    if (outcome->balance) {
        const QString balance = *outcome->balance;
        co_return balance;
    }
    // The payment was confirmed but no check reported a balance, so the controller's current one
    // is answered, which may itself be none.
    co_return c ? c->currentBalanceAmount(workspace.id) : std::nullopt;
}

QCoro::Task<void> blockOrDeleteAndClose(QPointer<WorkspaceListController> c, Workspace workspace, bool hardDelete,
                                        QPointer<QDialog> dialog)
{
    // A second click while the workspace is busy does nothing and leaves the confirmation open.
    if (!c || c->isWorkspaceBusy(workspace.id)) {
        co_return;
    }
    bool ok = false;
    if (hardDelete) {
        ok = co_await c->hardDeleteWorkspace(workspace);
    } else {
        ok = co_await c->blockWorkspace(workspace);
    }
    // The user may have closed the confirmation during the request, so the pointer is tested as
    // well. After a refusal the dialog stays open.
    if (ok && dialog) {
        dialog->accept();
    }
}

} // namespace WorkspaceEditorFlows
