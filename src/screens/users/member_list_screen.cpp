/*
 * Builds the accounts page and turns its clicks into controller coroutines, detached so that a
 * click returns at once. The page keeps no account data: when the controller notifies the
 * toolbar's view id, refreshToolbar reads the controller again and derives the count text and
 * which buttons are live. Single-user actions arrive from the table as callbacks carrying the
 * row's user, bulk actions from the toolbar. The handlers test the controller's state once more
 * before acting, and code that can run late goes through a QPointer, because the screen may be
 * gone by then.
 */
#include "screens/users/member_list_screen.h"

#include "app/controller_registry.h"
#include "app/session/permissions/acl_permission_localizer.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/users/admin_users_table_box.h"
#include "screens/users/member_list_controller.h"
#include "screens/users/user_create_dialog.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "screens/users/user_edit_dialog.h"
#include "ui/frame/frame_icons.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/confirm_list_delete.h"
#include "ui/kit/my_text.h"
#include "ui/theme/admin_theme.h"
#include "ui/theme/theme_rebuild_mixin.h"
#include "core/utils/detach_task.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace UserDialogParts;

namespace {

// The button is created without a parent; adding it to the toolbar's layout hands it to the
// toolbar widget, which then owns it.
QToolButton* toolbarButton(char32_t icon, int size, const QString& tooltipKey, const QString& name)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFont(FrameIcons::font(size));
    b->setText(FrameIcons::glyph(icon));
    KitToolTipKey::set(b, tooltipKey);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Sets the enabled state and the glyph's colour together, so the two cannot disagree. A disabled
// button takes the theme's text colour at alpha 60 of 255, about a quarter opaque.
void colour(QToolButton* b, const QColor& enabled, bool on)
{
    QColor c = on ? enabled : AdminTheme::theme().contentTheme.onBackground;
    if (!on)
        c.setAlpha(60);
    b->setEnabled(on);
    // HexArgb writes the alpha first, so the disabled colour comes out as "#3c" followed by the
    // six colour digits. The default name() would drop the alpha and paint a disabled glyph at
    // full strength.
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; padding: 4px; }")
                         .arg(c.name(QColor::HexArgb)));
}

} // namespace

MemberListScreen::MemberListScreen(MemberListController* controller, QWidget* parent)
    : ListScreen(parent)
{
    ControllerRegistry& registry = ControllerRegistry::instance();
    // The pointer kept is the one the registry returns, and everything below uses it instead of
    // the constructor's argument, which may be null.
    _controller = registry.put<MemberListController>(controller ? controller : new MemberListController);

    _refresh = new KitIconButton(KitGlyph::refresh, 18, 6);
    _refresh->setObjectName(QStringLiteral("refresh"));
    KitToolTipKey::set(_refresh, TR_KEY("refresh"));
    QPointer<MemberListScreen> self(this);
    // A reload clears the selection and replaces the rows, so it does not start during a load or
    // while a row is busy. The test repeats the one that disables the button in refreshToolbar.
    connect(_refresh, &QAbstractButton::clicked, this, [self] {
        if (self && self->_controller && !self->_controller->isLoading() && !self->_controller->hasBusyUsers())
            detachTask(self->_controller->loadUsers());
    });

    auto* toolbar = new QWidget;
    auto* line = new QHBoxLayout(toolbar);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    _selection = MyText::data(QString(), MyTextType::bodySmall);
    _selection->setFontWeight(600);
    // One line: a wrapping text makes the page's height depend on its width.
    _selection->setSoftWrap(false);
    _selection->setMaxLines(1);
    line->addWidget(_selection);
    line->addSpacing(12);
    _block = toolbarButton(iconLock, 22, TR_KEY("admin_bulk_block"), QStringLiteral("bulkBlock"));
    _unblock = toolbarButton(iconUnlock, 22, TR_KEY("admin_bulk_unblock"), QStringLiteral("bulkUnblock"));
    _delete = toolbarButton(iconDelete, 20, TR_KEY("admin_bulk_delete"), QStringLiteral("bulkDelete"));
    line->addWidget(_block);
    line->addSpacing(8);
    line->addWidget(_unblock);
    line->addSpacing(8);
    line->addWidget(_delete);
    line->addStretch(1);
    connect(_block, &QToolButton::clicked, this, [this] { _submitBlockSelectedUsers(); });
    connect(_unblock, &QToolButton::clicked, this, [this] { _submitUnblockSelectedUsers(); });
    connect(_delete, &QToolButton::clicked, this, [this] { _showDeleteSelectedUsersDialog(); });

    // The table gets callbacks instead of a pointer to the screen. Each one tests the QPointer
    // first, so a call after the screen is gone does nothing.
    _table = new AdminUsersTableBox(
        _controller, [self](const User& u) { if (self) self->_showEditUserDialog(u); },
        [self](const User& u) { if (self) self->_showDeleteUserDialog(u); });

    _create = new QToolButton;
    _create->setObjectName(QStringLiteral("createUser"));
    _create->setFixedSize(56, 56);
    _create->setFont(FrameIcons::font(24));
    _create->setText(FrameIcons::glyph(iconPlus));
    KitToolTipKey::set(_create, TR_KEY("admin_create_user_title"));
    _create->setCursor(Qt::PointingHandCursor);
    // The radius of 28 is half the fixed size of 56, which makes the button a circle. Disabled, it
    // keeps the same blue with alpha 0x90, that is 144 of 255.
    _create->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #1E88E5; border: none; "
                                          "border-radius: 28px; } QToolButton:disabled { background: #901E88E5; }"));
    connect(_create, &QToolButton::clicked, this, [this] { detachTask(_showCreateUserDialog()); });

    // The grid scrolls sideways by itself: its columns must not widen the
    // page, or the page's scroll area and the grid resize each other.
    _table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The Ignored policy makes the layout disregard the table's own size hints, so this explicit
    // minimum is what keeps the table from being squeezed flat in a low window.
    _table->setMinimumHeight(320);
    _table->setMinimumWidth(0);
    setUpPage(TR_KEY("admin_users"), _refresh, toolbar, _table, _create);

    _controller->addView(this, [self] { if (self) self->refreshToolbar(); }, MemberListController::toolbarViewId);
    // The toolbar's widgets start without text or state, so the first pass is made here instead of
    // waiting for a notification. It needs the buttons and the count text to exist already.
    refreshToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { refreshToolbar(); });
}

MemberListScreen::~MemberListScreen() = default;

MemberListController* MemberListScreen::controller() const
{
    return _controller.data();
}

// The one condition for the three bulk actions: it colours their buttons and is tested again when
// they run. A destroyed controller gives false, so callers may use _controller after a true
// answer.
bool MemberListScreen::bulkAllowed() const
{
    // The actions take the selected users the search shows: what the count says.
    return _controller && _controller->bulkCount() > 0 && !_controller->hasBusyUsers();
}

// Can be called at any time after construction, by the controller's view, a theme or language
// change, or the create flow. Once the controller is gone the toolbar stays as it was last drawn.
void MemberListScreen::refreshToolbar()
{
    if (!_controller)
        return;
    _refresh->setEnabled(!_controller->isLoading() && !_controller->hasBusyUsers());
    _selection->setText(listSelectionCountText(*_controller));
    const bool on = bulkAllowed();
    colour(_block, QColor::fromRgba(0xFFFFA000), on);
    colour(_unblock, QColor::fromRgba(0xFF43A047), on);
    colour(_delete, QColor::fromRgba(0xFFE53935), on);
    // Creating does not depend on busy rows or on a running load, only on this screen already
    // opening the dialog and on a create still being sent.
    _create->setEnabled(!_isOpeningCreateDialog && !_controller->isCreateUserSubmitting());
}

// Reads the roles and their permission texts before the dialog is built, because the dialog takes
// the role list once, in its constructor. The flag covers that wait: a second click meanwhile
// returns at once, and the button is disabled.
QCoro::Task<void> MemberListScreen::_showCreateUserDialog()
{
    if (_isOpeningCreateDialog || !_controller || _controller->isCreateUserSubmitting())
        co_return;
    QPointer<MemberListScreen> self(this);
    _isOpeningCreateDialog = true;
    refreshToolbar();
    bool ready = true;
    // A failure is recorded in ready instead of returning from the handler, so that the flag is
    // cleared and the button enabled again on both paths below.
    try {
        co_await _controller->refreshAclRolesFromServer();
        co_await AclPermissionLocalizer::ensureLoaded();
    } catch (...) {
        ready = false;
        if (self)
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
    }
    // The screen may have been destroyed during either wait; from here on members are touched only
    // if it still exists.
    if (!self)
        co_return;
    _isOpeningCreateDialog = false;
    refreshToolbar();
    if (!ready || !_controller)
        co_return;
    // The flag is already cleared when the dialog runs, so it stands for the preparation alone and
    // not for the time the dialog is open.
    co_await KitDialogRunner::run(new UserCreateDialog(this, _controller));
}

void MemberListScreen::_showEditUserDialog(const User& user)
{
    if (!_controller)
        return;
    // Unlike deletion, editing opens for a busy user too: the dialog reads the busy state itself
    // and locks its buttons until the user is free.
    detachTask(KitDialogRunner::run(new UserEditDialog(this, _controller, user)));
}

void MemberListScreen::_showDeleteUserDialog(const User& user)
{
    if (!_controller || _controller->isUserBusy(user.id))
        return;
    MemberListController* c = _controller;
    const QString id = user.id;
    // The user is captured by value, because the confirmation is answered long after this method
    // has returned and the caller's reference may no longer be valid.
    detachTask(confirmListDelete(
        this, c, [c, id] { return c->isUserBusy(id); }, [c, user] { return c->deleteUser(user); },
        TR_KEY("admin_delete_user_title"), TR_KEY("admin_delete_user_warning"), MemberListController::dialogsViewId));
}

void MemberListScreen::_showDeleteSelectedUsersDialog()
{
    if (!bulkAllowed())
        return;
    MemberListController* c = _controller;
    detachTask(confirmListDelete(
        this, c, [c] { return c->hasBusyUsers(); },
        [c]() {
            // The inner lambda captures nothing and takes the controller as a parameter.
            // Parameters are copied into the coroutine's frame, while captures stay in the lambda
            // object, which is destroyed before the coroutine resumes.
            return [](MemberListController* c) -> QCoro::Task<bool> {
                // The count in the message was fixed when the dialog opened. If nothing is left to
                // delete by the time of the answer, no request is sent and the result is false.
                if (c->bulkCount() == 0)
                    co_return false;
                co_await c->deleteSelectedUsers();
                // deleteSelectedUsers returns no outcome, so true says that it ran to its end, not
                // that every account was deleted.
                co_return true;
            }(c);
        },
        TR_KEY("admin_bulk_delete"), listBulkMessage(c->bulkCount(), TR_KEY("admin_delete_user_warning")),
        MemberListController::dialogsViewId));
}

// Tested here as well as through the button's state, because the method is public and can be
// called without a click.
void MemberListScreen::_submitBlockSelectedUsers()
{
    if (bulkAllowed())
        detachTask(_controller->blockSelectedUsers());
}

void MemberListScreen::_submitUnblockSelectedUsers()
{
    if (bulkAllowed())
        detachTask(_controller->unblockSelectedUsers());
}

#include "moc_member_list_screen.cpp"
