/*
 * Shows one invitation as read-only fields and lets the user copy its token or deactivate it. The
 * constructor builds the fields from _invite once; after that _busy is the state that changes, and
 * refresh turns it into button states. Deactivation runs from the button through deactivate: a
 * confirmation, then the caller's callback, then accept on success, which makes
 * WorkspaceInvitationsDialog load its list again. Closing or submitting the card rejects instead,
 * and is held back while a request runs.
 */
#include "screens/workspaces/workspace_invite_card_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/shared/workspaces/workspace_member_texts.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"

#include "ui/kit/my_text.h"

#include <QClipboard>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions cardOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_invite_edit_title"));
    options.sizing.width = 420;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 520;
    options.sizing.minHeight = 340;
    return options;
}

// Two overlapping sheets.
QIcon copyIcon()
{
    // 36 device pixels at ratio 2 make an 18 by 18 drawing area, the icon size the copy button
    // asks for; the coordinates below are in those logical units.
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(0xFF1E88E5), 1.6));
    painter.drawRoundedRect(QRectF(6.5, 2.5, 9, 11), 2, 2);
    // The white fill hides the lines of the first sheet where the second covers them.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(2.5, 5.5, 9, 11), 2, 2);
    return QIcon(pixmap);
}

} // namespace

WorkspaceInviteCardDialog::WorkspaceInviteCardDialog(QWidget* context, WorkspaceInvite invite,
                                                     OnDeactivate onDeactivate)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), cardOptions()), _invite(std::move(invite)),
      _onDeactivate(std::move(onDeactivate))
{
    setObjectName(QStringLiteral("WorkspaceInviteCardDialog"));
    workspaceRelayoutWhenShown(this);
    // The cast holds as long as the body stays the FormSubmitScope given to the base class above.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<WorkspaceInviteCardDialog> self(this);
    // The card has nothing to send, so submitting it closes it, except while a deactivation is
    // under way.
    scope->setOnSubmit([self] {
        if (self && !self->_busy) {
            self->reject();
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(12);
    auto* copy = new QToolButton;
    copy->setObjectName(QStringLiteral("copyToken"));
    copy->setIcon(copyIcon());
    copy->setIconSize(QSize(18, 18));
    copy->setAutoRaise(true);
    copy->setToolTip(kitTranslate(TR_KEY("copy_to_clipboard")));
    connect(copy, &QToolButton::clicked, this, [this] { copyToken(); });
    column->addWidget(workspaceReadOnlyField(TR_KEY("workspace_invite_token"), _invite.token, copy));
    auto* statusBox = new QWidget;
    auto* statusColumn = kitBareColumn(statusBox);
    statusColumn->setSpacing(8);
    statusColumn->addWidget(workspaceLabel(TR_KEY("workspace_invite_status")));
    // Judged against the clock once, at opening: an invitation that expires while the card is open
    // keeps the status it was shown with.
    const auto status = WorkspaceMemberTexts::inviteStatus(_invite, QDateTime::currentDateTime());
    statusColumn->addWidget(workspaceChip(kitTranslate(status.key), status.color));
    column->addWidget(statusBox);
    column->addWidget(
        workspaceReadOnlyField(TR_KEY("workspace_member_acl"), WorkspaceMemberTexts::resolveAclLabel(_invite.acl)));
    column->addWidget(workspaceReadOnlyField(TR_KEY("workspace_invite_used_count"),
                                             WorkspaceMemberTexts::usedCount(_invite, QStringLiteral(" / "))));
    if (_invite.expiresAt) {
        column->addWidget(
            workspaceReadOnlyField(TR_KEY("workspace_invite_expires"), workspaceDateTime(_invite.expiresAt)));
    }
    if (_invite.createdAt) {
        column->addWidget(
            workspaceReadOnlyField(TR_KEY("workspace_invite_created_by"), workspaceDateTime(_invite.createdAt)));
    }
    column->addSpacing(8);
    _close = new FormPrimaryButton(kitKeyLabel(TR_KEY("cancel"), Qt::white), {}, FormPrimaryButtonOptions{.width = 260});
    column->addLayout(kitCentred(_close));
    // For an inactive invitation _deactivate stays null, which refresh checks and callers of
    // deactivateButton must expect.
    if (_invite.isActive) {
        _deactivate = new FormTextActionButton(kitKeyLabel(TR_KEY("workspace_invite_deactivate"), kitDestructiveColor));
        _deactivate->setObjectName(QStringLiteral("deactivateInvite"));
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(_deactivate);
        column->addLayout(row);
    }
    refresh();
}

void WorkspaceInviteCardDialog::copyToken()
{
    QGuiApplication::clipboard()->setText(_invite.token);
    AppTooltipNotifier::instance().showResolved(
        ResolvedAppMessage{AppMessageStatus::info, kitTranslate(TR_KEY("copied")), TR_KEY("copied")});
}

// While _busy is set both buttons hold an empty action, so neither a second deactivation nor a
// close starts from them. Called again once the request has ended, it gives the actions back.
void WorkspaceInviteCardDialog::refresh()
{
    QPointer<WorkspaceInviteCardDialog> self(this);
    _close->setAction(_busy ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    if (_deactivate) {
        _deactivate->setLoading(_busy);
        _deactivate->setAction(_busy ? std::function<void()>() : std::function<void()>([self] {
            if (self) {
                detachTask(self->deactivate());
            }
        }));
    }
}

QCoro::Task<void> WorkspaceInviteCardDialog::deactivate()
{
    if (_busy) {
        co_return;
    }
    QPointer<WorkspaceInviteCardDialog> self(this);
    const bool confirmed = co_await showActionConfirmDialog(this, TR_KEY("workspace_invite_deactivate_confirm"),
                                                            TR_KEY("workspace_invite_deactivate"));
    // The confirmation suspends this coroutine and the card may be destroyed meanwhile, so self is
    // asked before a member is touched.
    if (!confirmed || !self) {
        co_return;
    }
    _busy = true;
    refresh();
    bool ok = false;
    try {
        // A copy in the coroutine frame, which can outlive the card's own _onDeactivate.
        const auto onDeactivate = _onDeactivate;
        ok = co_await onDeactivate(_invite.id);
    } catch (...) {
        // The callback has reported it.
    }
    if (!self) {
        co_return;
    }
    _busy = false;
    refresh();
    // False, also after an exception, leaves the card open with its buttons working again, so the
    // user can retry. _deactivated is set before accept so that what runs on accept already sees
    // it.
    if (ok) {
        _deactivated = true;
        accept();
    }
}

#include "moc_workspace_invite_card_dialog.cpp"
