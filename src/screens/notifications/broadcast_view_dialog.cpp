/*
 * Shows one broadcast with its details and texts, and offers to cancel it, purge it from inboxes
 * or repeat it, depending on its status. The constructor builds the buttons, and refresh gives
 * them their actions or takes them away while one is running. Cancelling and purging both end in
 * runAction, which marks the dialog busy, awaits the caller's callback and closes the dialog on
 * success. Repeating does no work here: it ends the dialog with a result that
 * showBroadcastViewDialog reports as true.
 */
#include "screens/notifications/broadcast_view_dialog.h"

#include "app/broadcast_labels.h"
#include "app/forms/form_text_controller.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/notifications/broadcast_locale_fields.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions viewOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_broadcast_view_title"));
    options.sizing.width = 720;
    options.sizing.minWidth = 560;
    options.sizing.maxWidth = 760;
    options.sizing.minHeight = 360;
    return options;
}

QString line(const QString &key, const QString &value)
{
    return kitTranslate(key) + QStringLiteral(": ") + value;
}

} // namespace

// The text controllers read the member _broadcast, since the parameter has already been moved
// from. Members are initialised in the order of their declaration, so _broadcast must stay
// declared before them.
BroadcastViewDialog::BroadcastViewDialog(QWidget *context, NotificationBroadcast broadcast, Action onCancel,
                                         Action onPurgeInbox)
    : FormModalTemplate(context, new QWidget, viewOptions())
    , _broadcast(std::move(broadcast))
    , _onCancel(std::move(onCancel))
    , _onPurgeInbox(std::move(onPurgeInbox))
    , _titleEn(new FormTextController(localeTextOf(_broadcast.title, QStringLiteral("en")), this))
    , _titleRu(new FormTextController(localeTextOf(_broadcast.title, QStringLiteral("ru")), this))
    , _bodyEn(new FormTextController(localeTextOf(_broadcast.body, QStringLiteral("en")), this))
    , _bodyRu(new FormTextController(localeTextOf(_broadcast.body, QStringLiteral("ru")), this))
{
    setObjectName(QStringLiteral("BroadcastViewDialog"));
    auto *column = kitBareColumn(body());
    const NotificationBroadcast &b = _broadcast;
    _lines << line(TR_KEY("status"), broadcastStatusLabel(b.status))
           << line(TR_KEY("admin_broadcast_target"), broadcastTargetLabel(b.target))
           << line(TR_KEY("admin_broadcast_platforms"), broadcastPlatformsLabel(b.platforms))
           << line(TR_KEY("admin_broadcast_version"), broadcastVersionLabel(b.version))
           << line(TR_KEY("admin_broadcast_col_author"), b.createdByEmail);
    // Lines without a meaningful value are left out: no time when sendAt is unset, and no
    // recipients when the count is 0.
    if (b.sendAt)
        _lines << line(TR_KEY("admin_broadcast_send_at"), formatIssueDate(b.sendAt));
    if (b.recipientCount > 0)
        _lines << line(TR_KEY("admin_broadcast_recipients"), QString::number(b.recipientCount));
    // The first line, the status, is set in bold, so the status has to stay first in _lines.
    for (int i = 0; i < _lines.size(); ++i) {
        auto *text = MyText::data(_lines.at(i), MyTextType::bodyMedium);
        if (i == 0)
            text->setFontWeight(700);
        column->addWidget(text);
        column->addSpacing(6);
    }
    column->addSpacing(10);
    column->addWidget(new BroadcastLocaleFields(_titleEn, _titleRu, _bodyEn, _bodyRu, true));
    column->addSpacing(18);

    // Button callbacks hold a guarded pointer, which turns null when the dialog is destroyed, so a
    // late call does nothing.
    QPointer<BroadcastViewDialog> self(this);
    auto rightAligned = [column](QWidget *w) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(w);
        column->addLayout(row);
        column->addSpacing(8);
    };
    // A button needs both the right status and a callback. A pending broadcast can show only the
    // cancel button and a sent one only the purge button; with another status neither is made,
    // which is why refresh tests both pointers.
    if (b.status == QLatin1String("pending") && _onCancel) {
        _cancel = new FormTextActionButton(kitKeyLabel(TR_KEY("admin_broadcast_cancel"), kitDestructiveColor), {},
                                           kitDestructiveColor);
        _cancel->setObjectName(QStringLiteral("cancelBroadcast"));
        rightAligned(_cancel);
    }
    if (b.status == QLatin1String("sent") && _onPurgeInbox) {
        _purge = new FormTextActionButton(kitKeyLabel(TR_KEY("admin_broadcast_inbox_purge"), kitDestructiveColor), {},
                                          kitDestructiveColor);
        _purge->setObjectName(QStringLiteral("purgeInbox"));
        rightAligned(_purge);
    }
    // Created without an action; refresh supplies it at the end of the constructor.
    _repeat = new FormOutlinedButton(kitKeyLabel(TR_KEY("admin_broadcast_repeat"), FrameColors::primary()));
    _repeat->setObjectName(QStringLiteral("repeat"));
    _closeButton = new FormPrimaryButton(kitKeyLabel(TR_KEY("close"), Qt::white), [self] {
        if (self)
            self->done(kClosed);
    });
    _closeButton->setObjectName(QStringLiteral("close"));
    // The layout follows the shape of the window behind the dialog, not of the dialog itself. A
    // window of 600 x 800 stacks the two buttons; one of 800 x 800, or no context at all, puts
    // them side by side. This is decided once, so a later resize doesn't rearrange them.
    const QWidget *host = context ? context->window() : nullptr;
    const bool portrait = host && host->height() > host->width();
    if (portrait) {
        _repeat->setFixedWidth(260);
        _closeButton->setFixedWidth(260);
        column->addLayout(kitCentred(_repeat));
        column->addSpacing(10);
        column->addLayout(kitCentred(_closeButton));
    } else {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        _repeat->setSizePolicy(QSizePolicy::Expanding, _repeat->sizePolicy().verticalPolicy());
        _closeButton->setSizePolicy(QSizePolicy::Expanding, _closeButton->sizePolicy().verticalPolicy());
        row->addWidget(_repeat, 1);
        row->addWidget(_closeButton, 1);
        column->addLayout(row);
    }
    // Has to come after the buttons are made, because refresh uses _repeat without testing it.
    refresh();
}

// Must be called after each change of _busy, since the buttons don't watch the flag. While busy
// the cancel, purge and repeat buttons hold an empty action; the close button isn't touched, so
// the dialog can still be closed during a running call.
void BroadcastViewDialog::refresh()
{
    QPointer<BroadcastViewDialog> self(this);
    // Wraps a function so that it gets the dialog only if it still exists when the button is
    // clicked.
    auto guarded = [self](auto fn) -> std::function<void()> {
        return [self, fn] {
            if (self)
                fn(self.data());
        };
    };
    if (_cancel) {
        _cancel->setAction(_busy ? std::function<void()>()
                                 : guarded([](BroadcastViewDialog *d) { detachTask(d->cancelBroadcast()); }));
    }
    if (_purge) {
        _purge->setAction(_busy ? std::function<void()>()
                                : guarded([](BroadcastViewDialog *d) { detachTask(d->purgeInbox()); }));
    }
    // Ends the dialog with accept; the caller then does the repeating.
    _repeat->setAction(_busy ? std::function<void()>() : guarded([](BroadcastViewDialog *d) { d->accept(); }));
}

QCoro::Task<void> BroadcastViewDialog::cancelBroadcast()
{
    if (_busy || !_onCancel)
        co_return;
    QPointer<BroadcastViewDialog> self(this);
    const QString title = TR_KEY("admin_broadcast_cancel_title");
    // The warning counts the broadcasts it cancels: this one.
    const QString message = kitTranslate(TR_KEY("admin_broadcast_cancel_warning")).replace(QStringLiteral("{count}"),
                                                                                          QStringLiteral("1"));
    const std::optional<QString> confirm = QString(TR_KEY("admin_broadcast_cancel"));
    const bool confirmed = co_await showDeleteConfirmDialog(this, title, message, confirm);
    // While the question was open the dialog may have been destroyed or another action started, so
    // both are checked again. self is tested first, because _busy is a member and can't be read
    // once the dialog is gone.
    if (!self || !confirmed || _busy)
        co_return;
    auto run = runAction(_onCancel);
    co_await std::move(run);
}

// Starts the callback at once; unlike cancelBroadcast it asks no question of its own.
QCoro::Task<void> BroadcastViewDialog::purgeInbox()
{
    if (_busy || !_onPurgeInbox)
        co_return;
    auto run = runAction(_onPurgeInbox);
    co_await std::move(run);
}

// The action is taken by value, so the coroutine holds its own copy. A reference to _onCancel or
// _onPurgeInbox would dangle if the dialog were destroyed during the wait.
QCoro::Task<void> BroadcastViewDialog::runAction(Action action)
{
    QPointer<BroadcastViewDialog> self(this);
    // Set before the first wait, so a second click finds the dialog busy and doesn't start another
    // action.
    _busy = true;
    refresh();
    const bool ok = co_await action();
    // The dialog can be gone by now, so no member may be touched before this test.
    if (!self)
        co_return;
    // On success the dialog closes and stays busy, so no further action can start. On failure it
    // stays open with its buttons working again, and the user can retry.
    if (ok) {
        done(kClosed);
        co_return;
    }
    _busy = false;
    refresh();
}

QCoro::Task<bool> showBroadcastViewDialog(NotificationBroadcast broadcast, QWidget *context,
                                          BroadcastViewDialog::Action onCancel, BroadcastViewDialog::Action onPurgeInbox)
{
    auto *dialog = new BroadcastViewDialog(context, std::move(broadcast), std::move(onCancel), std::move(onPurgeInbox));
    // Only the result of accept gives true. After a successful cancel or purge the dialog ends
    // with kClosed, so callers learn of those through their own callbacks.
    const int result = co_await KitDialogRunner::run(dialog);
    co_return result == QDialog::Accepted;
}

#include "moc_broadcast_view_dialog.cpp"
