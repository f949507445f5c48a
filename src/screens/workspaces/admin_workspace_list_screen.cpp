#include "screens/workspaces/admin_workspace_list_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspaces_table_box.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QDialog>
#include <QHBoxLayout>

namespace {

enum class ReasonAction { unblock, billingBlock, billingActivate };

QCoro::Task<void> reasonAndClose(QPointer<WorkspaceListController> c, Workspace workspace, QString reason,
                                 ReasonAction action, std::shared_ptr<QPointer<QDialog>> dialog)
{
    if (!c) {
        co_return;
    }
    bool ok = false;
    switch (action) {
    case ReasonAction::unblock:
        ok = co_await c->unblockWorkspace(workspace, reason);
        break;
    case ReasonAction::billingBlock:
        ok = co_await c->deactivateBillingWorkspace(workspace, reason);
        break;
    case ReasonAction::billingActivate:
        ok = co_await c->activateBillingWorkspace(workspace, reason);
        break;
    }
    if (ok && *dialog) {
        (*dialog)->accept();
    }
}

} // namespace

AdminWorkspaceListScreen::AdminWorkspaceListScreen(WorkspaceListController* controller, QWidget* parent)
    : ListScreen(parent)
{
    setObjectName(QStringLiteral("AdminWorkspaceListScreen"));
    _controller = ControllerRegistry::instance().put(controller ? controller : new WorkspaceListController(true),
                                                     controllerTag);
    QPointer<AdminWorkspaceListScreen> self(this);

    _refresh = new KitIconButton(KitGlyph::refresh, 18, 9);
    _refresh->setObjectName(QStringLiteral("headerRefresh"));
    _refresh->setToolTip(kitTranslate(TR_KEY("refresh")));
    connect(_refresh, &QAbstractButton::clicked, this, [this] {
        if (_controller) {
            _controller->loadWorkspaces();
        }
    });

    auto* toolbar = new QWidget;
    auto* toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(0, 0, 0, 0);
    toolbarRow->setSpacing(8);
    _selectionText = MyText::data(QString(), MyTextType::bodySmall);
    toolbarRow->addWidget(_selectionText);
    _selectionRefresh = new KitIconButton(KitGlyph::refresh, 20, 8);
    _selectionRefresh->setObjectName(QStringLiteral("selectionRefresh"));
    _selectionRefresh->setToolTip(kitTranslate(TR_KEY("refresh")));
    connect(_selectionRefresh, &QAbstractButton::clicked, this, [this] {
        if (_controller) {
            _controller->loadWorkspaces();
        }
    });
    toolbarRow->addWidget(_selectionRefresh);
    toolbarRow->addStretch();

    WorkspacesTableBox::Actions actions;
    actions.onEdit = [self](const Workspace& w) {
        if (self) {
            self->showEditDialog(w);
        }
    };
    actions.onBlock = [self](const Workspace& w) {
        if (self) {
            self->showBlockDialog(w);
        }
    };
    actions.onUnblock = [self](const Workspace& w) {
        if (self) {
            self->showUnblockDialog(w);
        }
    };
    actions.onDelete = [self](const Workspace& w) {
        if (self) {
            self->showDeleteDialog(w);
        }
    };
    actions.onBillingBlock = [self](const Workspace& w) {
        if (self) {
            self->showBillingBlockDialog(w);
        }
    };
    actions.onBillingActivate = [self](const Workspace& w) {
        if (self) {
            self->showBillingActivateDialog(w);
        }
    };
    _table = new WorkspacesTableBox(_controller, WorkspaceTableMode::admin, std::move(actions));
    setUpPage(TR_KEY("admin_workspaces"), _refresh, toolbar, _table);
    _controller->addView(this, [self] {
        if (self) {
            self->refreshToolbar();
        }
    }, WorkspaceListController::toolbarViewId);
    refreshToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { refreshToolbar(); });
}

void AdminWorkspaceListScreen::refreshToolbar()
{
    if (!_controller) {
        return;
    }
    const bool busy = _controller->hasBusyWorkspaces();
    _refresh->setEnabled(!_controller->isLoading() && !busy);
    _selectionText->setText(kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ") +
                            QString::number(_controller->selectedWorkspacesCount()));
    const bool selectionRefresh = _controller->hasSelectedWorkspaces() && !busy;
    _selectionRefresh->setEnabled(selectionRefresh);
    _selectionRefresh->setColor(selectionRefresh ? std::optional<QColor>(QColor::fromRgba(0xFF43A047))
                                                 : std::nullopt);
}

QCoro::Task<void> AdminWorkspaceListScreen::showEditDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showEditDialog(this, _controller, std::move(workspace),
                                                  WorkspaceEditorFlows::EditorMode::admin);
}

QCoro::Task<void> AdminWorkspaceListScreen::showConfirm(Workspace workspace, bool hardDelete)
{
    QPointer<WorkspaceListController> c(_controller);
    const QString id = workspace.id;
    std::function<bool(WorkspaceListController*)> isBusy = [id](WorkspaceListController* ctl) {
        return ctl->isWorkspaceBusy(id);
    };
    std::function<QCoro::Task<void>(QDialog*)> onConfirm = [c, workspace, hardDelete](QDialog* dialog) {
        return WorkspaceEditorFlows::blockOrDeleteAndClose(c, workspace, hardDelete, QPointer<QDialog>(dialog));
    };
    ReactiveDeleteConfirmOptions<WorkspaceListController> options;
    if (!hardDelete) {
        options.confirmLabel = TR_KEY("workspace_block_title");
    }
    options.id = WorkspaceListController::dialogsViewId;
    options.tag = controllerTag;
    const QString title = hardDelete ? TR_KEY("workspace_delete_title") : TR_KEY("workspace_block_title");
    const QString warning = hardDelete ? TR_KEY("workspace_delete_warning") : TR_KEY("workspace_block_warning");
    co_await showReactiveDeleteConfirmDialog<WorkspaceListController>(this, isBusy, onConfirm, title, warning, options);
}

QCoro::Task<void> AdminWorkspaceListScreen::showBlockDialog(Workspace workspace)
{
    co_await showConfirm(std::move(workspace), false);
}

QCoro::Task<void> AdminWorkspaceListScreen::showDeleteDialog(Workspace workspace)
{
    co_await showConfirm(std::move(workspace), true);
}

QCoro::Task<void> AdminWorkspaceListScreen::showReasonDialog(Workspace workspace, bool billingBlock,
                                                             bool billingActivate)
{
    QPointer<WorkspaceListController> c(_controller);
    auto holder = std::make_shared<QPointer<QDialog>>();
    const ReasonAction action = billingBlock      ? ReasonAction::billingBlock
                                : billingActivate ? ReasonAction::billingActivate
                                                  : ReasonAction::unblock;
    WorkspaceUnblockDialog::OnSubmit onSubmit = [c, workspace, holder, action](QString reason) {
        return reasonAndClose(c, workspace, reason, action, holder);
    };
    WorkspaceUnblockDialog* dialog = nullptr;
    if (billingBlock) {
        dialog = new WorkspaceUnblockDialog(this, std::move(onSubmit), TR_KEY("workspace_billing_block_title"),
                                            TR_KEY("workspace_billing_block_btn"),
                                            TR_KEY("workspace_billing_block_reason"));
    } else if (billingActivate) {
        dialog = new WorkspaceUnblockDialog(this, std::move(onSubmit), TR_KEY("workspace_billing_activate_title"),
                                            TR_KEY("workspace_billing_activate_btn"),
                                            TR_KEY("workspace_billing_activate_reason"));
    } else {
        dialog = new WorkspaceUnblockDialog(this, std::move(onSubmit));
    }
    *holder = dialog;
    co_await KitDialogRunner::run(dialog);
}

QCoro::Task<void> AdminWorkspaceListScreen::showUnblockDialog(Workspace workspace)
{
    co_await showReasonDialog(std::move(workspace), false, false);
}

QCoro::Task<void> AdminWorkspaceListScreen::showBillingBlockDialog(Workspace workspace)
{
    co_await showReasonDialog(std::move(workspace), true, false);
}

QCoro::Task<void> AdminWorkspaceListScreen::showBillingActivateDialog(Workspace workspace)
{
    co_await showReasonDialog(std::move(workspace), false, true);
}
