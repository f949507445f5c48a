#include "screens/workspaces/workspace_list_screen.h"

#include "app/controller_registry.h"
#include "app/session/permissions/ws_permission_localizer.h"
#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_create_dialog.h"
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

#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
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
            self->showManageMenu(w);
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

void WorkspaceListScreen::showManageMenu(const Workspace& workspace)
{
    QPointer<WorkspaceListScreen> self(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("workspaceManageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(kitTranslate(TR_KEY("workspace_members_btn")), this, [self, workspace] {
        if (self) {
            self->showMembersDialog(workspace);
        }
    });
    menu->addAction(kitTranslate(TR_KEY("workspace_invitations_btn")), this, [self, workspace] {
        if (self) {
            self->showInvitationsDialog(workspace);
        }
    });
    menu->addAction(kitTranslate(TR_KEY("workspace_events_btn")), this, [self, workspace] {
        if (self) {
            self->showEventsDialog(workspace);
        }
    });
    menu->popup(QCursor::pos());
}

QCoro::Task<void> WorkspaceListScreen::showEventsDialog(Workspace workspace)
{
    QPointer<WorkspaceListScreen> self(this);
    QList<WorkspaceAuditEvent> events = co_await _controller->fetchWorkspaceEvents(workspace.id);
    if (!self) {
        co_return;
    }
    co_await showWorkspaceEventsDialog(this, std::move(events));
}

QCoro::Task<void> WorkspaceListScreen::showInvitationsDialog(Workspace workspace)
{
    QPointer<WorkspaceListScreen> self(this);
    co_await WsPermissionLocalizer::ensureLoaded();
    if (!self) {
        co_return;
    }
    QList<AclRole> roles = co_await _controller->fetchWsAclRoles();
    if (!self) {
        co_return;
    }
    QPointer<WorkspaceListController> c(_controller);
    const QString id = workspace.id;
    WorkspaceInvitationsDialog::Callbacks callbacks;
    callbacks.onCreate = [c, id](qint64 acl, std::optional<QString> expiresAt, std::optional<int> maxUses) {
        return c->createWorkspaceInvite(acl, expiresAt, maxUses, id);
    };
    callbacks.onDeactivate = [c, id](QString inviteId) { return c->deactivateWorkspaceInvite(inviteId, id); };
    callbacks.onFetch = [c, id](std::optional<QString> search) { return c->fetchWorkspaceInvites(id, search); };
    co_await showWorkspaceInvitationsDialog(this, std::move(callbacks), std::move(roles));
}

QCoro::Task<void> WorkspaceListScreen::showMembersDialog(Workspace workspace)
{
    QPointer<WorkspaceListScreen> self(this);
    co_await WsPermissionLocalizer::ensureLoaded();
    if (!self) {
        co_return;
    }
    QList<AclRole> roles = co_await _controller->fetchWsAclRoles();
    if (!self) {
        co_return;
    }
    QPointer<WorkspaceListController> c(_controller);
    const QString id = workspace.id;
    WorkspaceMembersDialog::Callbacks callbacks;
    callbacks.onAdd = [c, id](QString email, qint64 acl) { return c->addMemberToWorkspace(acl, email, id); };
    callbacks.onFetch = [c, id](std::optional<QString> search) { return c->fetchWorkspaceMembers(id, search); };
    callbacks.onRemove = [c, id](QString userId) { return c->removeMemberFromWorkspace(userId, id); };
    callbacks.onUpdateAcl = [c, id](QString userId, qint64 acl) {
        return c->updateMemberAclForWorkspace(userId, acl, id);
    };
    co_await showWorkspaceMembersDialog(this, std::move(callbacks), std::move(roles));
}

namespace {

// The confirmations' and the reason dialog's steps, as coroutines of their
// own: their arguments live in the coroutine, not in a lambda that the
// dialog owns and may drop while the call runs.
QCoro::Task<void> blockOrDeleteAndClose(QPointer<WorkspaceListController> c, Workspace workspace, bool hardDelete,
                                        QPointer<QDialog> dialog)
{
    if (!c || c->isWorkspaceBusy(workspace.id)) {
        co_return;
    }
    const bool ok = hardDelete ? co_await c->hardDeleteWorkspace(workspace) : co_await c->blockWorkspace(workspace);
    if (ok && dialog) {
        dialog->accept();
    }
}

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
        return blockOrDeleteAndClose(c, workspace, false, QPointer<QDialog>(dialog));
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
        return blockOrDeleteAndClose(c, workspace, true, QPointer<QDialog>(dialog));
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
