#include "screens/workspaces/workspace_list_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_create_dialog.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_events_dialog.h"
#include "screens/workspaces/workspace_invitations_dialog.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_members_dialog.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspaces_fab.h"
#include "screens/workspaces/workspaces_table_box.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>

WorkspaceListScreen::WorkspaceListScreen(WorkspaceListController* controller, QWidget* parent)
    : ListScreen(parent)
{
    setObjectName(QStringLiteral("WorkspaceListScreen"));
    // Registered without a tag, so the confirmations and the table find it.
    _controller = ControllerRegistry::instance().put(controller ? controller : new WorkspaceListController(false));
    QPointer<WorkspaceListScreen> self(this);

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
    actions.onConnect = [self](const Workspace& w) {
        if (self && self->_controller) {
            self->_controller->connectWorkspace(w);
        }
    };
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
    _table = new WorkspacesTableBox(_controller, WorkspaceTableMode::user, std::move(actions));
    _fab = new WorkspacesFab([self] { if (self) self->showCreateDialog(); },
                             [self] { if (self) self->showJoinDialog(); });
    setUpPage(TR_KEY("workspace_list"), _refresh, toolbar, _table, _fab);
    _controller->addView(this, [self] {
        if (self) {
            self->refreshToolbar();
        }
    }, WorkspaceListController::toolbarViewId);
    refreshToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { refreshToolbar(); });
}

void WorkspaceListScreen::refreshToolbar()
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
    _fab->setBusy(_controller->isCreateWorkspaceSubmitting());
}

void WorkspaceListScreen::showJoinDialog()
{
    QPointer<WorkspaceListController> controller(_controller);
    auto* dialog = new WorkspaceJoinDialog(this, [controller](QString text) -> QCoro::Task<bool> {
        if (!controller) {
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return controller->joinWorkspaceByInvite(text);
    });
    KitDialogRunner::run(dialog);
}

void WorkspaceListScreen::showCreateDialog()
{
    if (!_controller || _controller->isCreateWorkspaceSubmitting()) {
        return;
    }
    QPointer<WorkspaceListController> controller(_controller);
    auto* dialog = new WorkspaceCreateDialog(this, [controller](QString description, QString name) {
        if (!controller) {
            return []() -> QCoro::Task<bool> { co_return false; }();
        }
        return controller->createWorkspace(description, name);
    });
    KitDialogRunner::run(dialog);
}

QCoro::Task<void> WorkspaceListScreen::showEditDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showEditDialog(this, _controller, std::move(workspace),
                                                  WorkspaceEditorFlows::EditorMode::user);
}

QCoro::Task<void> WorkspaceListScreen::showEventsDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showEventsDialog(this, _controller, std::move(workspace));
}

QCoro::Task<void> WorkspaceListScreen::showInvitationsDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showInvitationsDialog(this, _controller, std::move(workspace));
}

QCoro::Task<void> WorkspaceListScreen::showMembersDialog(Workspace workspace)
{
    co_await WorkspaceEditorFlows::showMembersDialog(this, _controller, std::move(workspace));
}

namespace {

// The confirmations' and the reason dialog's steps, as coroutines of their
// own: their arguments live in the coroutine, not in a lambda that the
// dialog owns and may drop while the call runs.
QCoro::Task<void> unblockAndClose(QPointer<WorkspaceListController> c, Workspace workspace, QString reason,
                                  std::shared_ptr<QPointer<QDialog>> dialog)
{
    if (!c) {
        co_return;
    }
    const bool ok = co_await c->unblockWorkspace(workspace, reason);
    if (ok && *dialog) {
        (*dialog)->accept();
    }
}

} // namespace

QCoro::Task<void> WorkspaceListScreen::showBlockDialog(Workspace workspace)
{
    QPointer<WorkspaceListController> c(_controller);
    const QString id = workspace.id;
    std::function<bool(WorkspaceListController*)> isBusy = [id](WorkspaceListController* ctl) {
        return ctl->isWorkspaceBusy(id);
    };
    std::function<QCoro::Task<void>(QDialog*)> onConfirm = [c, workspace](QDialog* dialog) {
        return WorkspaceEditorFlows::blockOrDeleteAndClose(c, workspace, false, QPointer<QDialog>(dialog));
    };
    ReactiveDeleteConfirmOptions<WorkspaceListController> options;
    options.confirmLabel = TR_KEY("workspace_block_title");
    options.id = WorkspaceListController::dialogsViewId;
    co_await showReactiveDeleteConfirmDialog<WorkspaceListController>(
        this, isBusy, onConfirm, TR_KEY("workspace_block_title"), TR_KEY("workspace_block_warning"), options);
}

QCoro::Task<void> WorkspaceListScreen::showDeleteDialog(Workspace workspace)
{
    QPointer<WorkspaceListController> c(_controller);
    const QString id = workspace.id;
    std::function<bool(WorkspaceListController*)> isBusy = [id](WorkspaceListController* ctl) {
        return ctl->isWorkspaceBusy(id);
    };
    std::function<QCoro::Task<void>(QDialog*)> onConfirm = [c, workspace](QDialog* dialog) {
        return WorkspaceEditorFlows::blockOrDeleteAndClose(c, workspace, true, QPointer<QDialog>(dialog));
    };
    ReactiveDeleteConfirmOptions<WorkspaceListController> options;
    options.id = WorkspaceListController::dialogsViewId;
    co_await showReactiveDeleteConfirmDialog<WorkspaceListController>(
        this, isBusy, onConfirm, TR_KEY("workspace_delete_title"), TR_KEY("workspace_delete_warning"), options);
}

QCoro::Task<void> WorkspaceListScreen::showUnblockDialog(Workspace workspace)
{
    QPointer<WorkspaceListController> c(_controller);
    auto holder = std::make_shared<QPointer<QDialog>>();
    auto* dialog = new WorkspaceUnblockDialog(this, [c, workspace, holder](QString reason) {
        return unblockAndClose(c, workspace, reason, holder);
    });
    *holder = dialog;
    co_await KitDialogRunner::run(dialog);
}
