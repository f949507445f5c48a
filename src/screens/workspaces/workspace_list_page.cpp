/*
 * Builds a page around one workspace list controller: the constructor wires the buttons and the
 * table, and finishPage() lays them out and ties the toolbar to the controller's updates. Most row
 * actions come back from the table as callbacks that open a dialog here, and confirming the dialog
 * leads to a controller call. The kind fixed at construction decides the table's mode, the
 * editor's mode and which row callbacks are filled. A derived constructor has to call finishPage()
 * itself, after creating whatever its own refreshToolbar() touches. Dialog callbacks hold the
 * controller through a QPointer, so they can tell when it is gone.
 */
#include "screens/workspaces/workspace_list_page.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspaces_table_box.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"
#include "core/utils/detach_task.h"

#include <QDialog>
#include <QHBoxLayout>

namespace {

using ReasonStep = QCoro::Task<bool> (WorkspaceListController::*)(Workspace, QString);

// The reason dialog's step, as a coroutine of its own: its arguments live
// in the coroutine, not in a lambda that the dialog owns and may drop while
// the call runs.
QCoro::Task<void> reasonAndClose(QPointer<WorkspaceListController> c, Workspace workspace, QString reason,
                                 ReasonStep step, std::shared_ptr<QPointer<QDialog>> dialog)
{
    // The controller can be destroyed while the dialog is open; submitting then does nothing and
    // the dialog stays.
    if (!c) {
        co_return;
    }
    const bool ok = co_await (c.data()->*step)(workspace, reason);
    // The user may have closed the dialog during the call, which leaves the shared QPointer null
    // once the dialog is destroyed. A false answer keeps the dialog open.
    if (ok && *dialog) {
        (*dialog)->accept();
    }
}

KitIconButton* reloadButton(WorkspaceListPage* page, const QPointer<WorkspaceListController>& controller, int size,
                            int padding, const QString& name)
{
    auto* button = new KitIconButton(KitGlyph::refresh, size, padding);
    button->setObjectName(name);
    KitToolTipKey::set(button, TR_KEY("refresh"));
    // The page is the context of the connection, so a destroyed page gets no more clicks. The
    // lambda copies the QPointer as it is at this moment: called before _controller is set, it
    // would keep a null copy and the click would do nothing.
    QObject::connect(button, &QAbstractButton::clicked, page, [controller] {
        if (controller) {
            detachTask(controller->loadWorkspaces());
        }
    });
    return button;
}

} // namespace

WorkspaceListPage::WorkspaceListPage(WorkspaceListController* controller, Kind kind, QWidget* parent)
    : ListScreen(parent), _kind(std::move(kind))
{
    // The argument was moved into _kind, so the rest of the constructor must read the member and
    // not the parameter.
    setObjectName(_kind.objectName);
    // The page works with what put() returns, not with the argument. showConfirm() hands the same
    // tag to its dialog, so the two have to stay equal.
    _controller = ControllerRegistry::instance().put(
        controller ? controller : new WorkspaceListController(_kind.admin), _kind.controllerTag);
    QPointer<WorkspaceListPage> self(this);

    _refresh = reloadButton(this, _controller, 18, 9, QStringLiteral("headerRefresh"));
    _selectionText = MyText::data(QString(), MyTextType::bodySmall);
    _selectionRefresh = reloadButton(this, _controller, 20, 8, QStringLiteral("selectionRefresh"));

    // Makes a row callback out of one of the dialog methods. The callback copies the guarded page
    // pointer and the method pointer, so it does nothing once the page is gone.
    const auto onRow = [self](QCoro::Task<void> (WorkspaceListPage::*show)(Workspace)) {
        return [self, show](const Workspace& w) {
            if (self) {
                (self->*show)(w);
            }
        };
    };
    WorkspacesTableBox::Actions actions;
    actions.onEdit = onRow(&WorkspaceListPage::showEditDialog);
    actions.onBlock = onRow(&WorkspaceListPage::showBlockDialog);
    actions.onUnblock = onRow(&WorkspaceListPage::showUnblockDialog);
    actions.onDelete = onRow(&WorkspaceListPage::showDeleteDialog);
    // The two kinds fill different callbacks: billing block and activation for the administrative
    // list, connect for the hub. The others are left at their defaults.
    if (_kind.admin) {
        actions.onBillingBlock = [self](const Workspace& w) {
            if (self) {
                detachTask(self->showReasonDialog(w, ReasonAction::billingBlock));
            }
        };
        actions.onBillingActivate = [self](const Workspace& w) {
            if (self) {
                detachTask(self->showReasonDialog(w, ReasonAction::billingActivate));
            }
        };
    } else {
        // Connecting asks nothing first, so it goes straight to the controller, and both the page
        // and the controller are checked.
        actions.onConnect = [self](const Workspace& w) {
            if (self && self->_controller) {
                detachTask(self->_controller->connectWorkspace(w));
            }
        };
    }
    _table = new WorkspacesTableBox(_controller, _kind.admin ? WorkspaceTableMode::admin : WorkspaceTableMode::user,
                                    std::move(actions));
}

void WorkspaceListPage::finishPage(QWidget* floatingButton)
{
    auto* toolbar = new QWidget;
    auto* toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(0, 0, 0, 0);
    toolbarRow->setSpacing(8);
    // The constructor made these widgets without a parent; adding them to the layout makes the
    // toolbar their parent.
    toolbarRow->addWidget(_selectionText);
    toolbarRow->addWidget(_selectionRefresh);
    toolbarRow->addStretch();
    setUpPage(_kind.titleKey, _refresh, toolbar, _table, floatingButton);

    QPointer<WorkspaceListPage> self(this);
    _controller->addView(this, [self] {
        if (self) {
            self->refreshToolbar();
        }
    }, WorkspaceListController::toolbarViewId);
    // Sets the first state of the toolbar. The call is virtual and runs inside the derived
    // constructor, so it reaches that class's override; from this class's own constructor it would
    // not.
    refreshToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { refreshToolbar(); });
}

void WorkspaceListPage::refreshToolbar()
{
    // The callbacks set up in finishPage() can still arrive after the controller is destroyed.
    if (!_controller) {
        return;
    }
    const bool busy = _controller->hasBusyWorkspaces();
    _refresh->setEnabled(!_controller->isLoading() && !busy);
    // The count and the refresh of the selection take the selected
    // workspaces the list shows.
    _selectionText->setText(listSelectionCountText(*_controller));
    // Takes at least one counted row and no busy mark. With 3 counted rows and one of them busy, 3
    // > 0 holds but !busy does not, so the button is disabled and loses its green; when the mark
    // ends it is enabled and green again.
    const bool selectionRefresh = _controller->bulkCount() > 0 && !busy;
    _selectionRefresh->setEnabled(selectionRefresh);
    _selectionRefresh->setColor(selectionRefresh ? std::optional<QColor>(QColor::fromRgba(0xFF43A047))
                                                 : std::nullopt);
}

QCoro::Task<void> WorkspaceListPage::showEditDialog(Workspace workspace)
{
    const auto mode = _kind.admin ? WorkspaceEditorFlows::EditorMode::admin : WorkspaceEditorFlows::EditorMode::user;
    co_await WorkspaceEditorFlows::showEditDialog(this, _controller, std::move(workspace), mode);
}

QCoro::Task<void> WorkspaceListPage::showConfirm(Workspace workspace, bool hardDelete)
{
    QPointer<WorkspaceListController> c(_controller);
    const QString id = workspace.id;
    std::function<bool(WorkspaceListController*)> isBusy = [id](WorkspaceListController* ctl) {
        return ctl->isWorkspaceBusy(id);
    };
    // The dialog arrives as an argument here, so no shared holder is needed as in
    // showReasonDialog(). It is wrapped in a QPointer at once because it may close while the call
    // runs.
    std::function<QCoro::Task<void>(QDialog*)> onConfirm = [c, workspace, hardDelete](QDialog* dialog) {
        return WorkspaceEditorFlows::blockOrDeleteAndClose(c, workspace, hardDelete, QPointer<QDialog>(dialog));
    };
    ReactiveDeleteConfirmOptions<WorkspaceListController> options;
    // Only blocking sets its own button label; deletion keeps the default of the options.
    if (!hardDelete) {
        options.confirmLabel = TR_KEY("workspace_block_title");
    }
    options.id = WorkspaceListController::dialogsViewId;
    options.tag = _kind.controllerTag;
    const QString title = hardDelete ? TR_KEY("workspace_delete_title") : TR_KEY("workspace_block_title");
    const QString warning = hardDelete ? TR_KEY("workspace_delete_warning") : TR_KEY("workspace_block_warning");
    co_await showReactiveDeleteConfirmDialog<WorkspaceListController>(this, isBusy, onConfirm, title, warning, options);
}

QCoro::Task<void> WorkspaceListPage::showBlockDialog(Workspace workspace)
{
    co_await showConfirm(std::move(workspace), false);
}

QCoro::Task<void> WorkspaceListPage::showDeleteDialog(Workspace workspace)
{
    co_await showConfirm(std::move(workspace), true);
}

QCoro::Task<void> WorkspaceListPage::showUnblockDialog(Workspace workspace)
{
    co_await showReasonDialog(std::move(workspace), ReasonAction::unblock);
}

QCoro::Task<void> WorkspaceListPage::showReasonDialog(Workspace workspace, ReasonAction action)
{
    QPointer<WorkspaceListController> c(_controller);
    // The submit callback goes into the dialog's constructor, so it has to exist before the dialog
    // does. It shares this holder, which is filled after construction and before the dialog runs;
    // without that the callback could never close the dialog.
    auto holder = std::make_shared<QPointer<QDialog>>();
    // The three methods have one signature, so the choice travels as a member pointer. Every value
    // other than the two billing ones ends at unblockWorkspace, so a new ReasonAction needs a
    // branch here and a case in the switch below, where the dialog would otherwise stay null.
    const ReasonStep step = action == ReasonAction::billingBlock      ? &WorkspaceListController::deactivateBillingWorkspace
                            : action == ReasonAction::billingActivate ? &WorkspaceListController::activateBillingWorkspace
                                                                      : &WorkspaceListController::unblockWorkspace;
    WorkspaceUnblockDialog::OnSubmit onSubmit = [c, workspace, holder, step](QString reason) {
        return reasonAndClose(c, workspace, reason, step, holder);
    };
    WorkspaceUnblockDialog* dialog = nullptr;
    switch (action) {
    case ReasonAction::billingBlock:
        dialog = new WorkspaceUnblockDialog(this, std::move(onSubmit), TR_KEY("workspace_billing_block_title"),
                                            TR_KEY("workspace_billing_block_btn"),
                                            TR_KEY("workspace_billing_block_reason"));
        break;
    case ReasonAction::billingActivate:
        dialog = new WorkspaceUnblockDialog(this, std::move(onSubmit), TR_KEY("workspace_billing_activate_title"),
                                            TR_KEY("workspace_billing_activate_btn"),
                                            TR_KEY("workspace_billing_activate_reason"));
        break;
    case ReasonAction::unblock:
        // Unblocking passes no texts and leaves them to the dialog.
        dialog = new WorkspaceUnblockDialog(this, std::move(onSubmit));
        break;
    }
    *holder = dialog;
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_list_page.cpp"
