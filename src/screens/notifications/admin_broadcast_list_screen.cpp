/*
 * Runs the broadcast page: a toolbar with bulk actions and status filters, the table, and the
 * dialogs to create, view, cancel, delete and purge. The controller holds the selection, the
 * chosen statuses and the busy state, and updateActions copies them onto the widgets. The actions
 * are coroutines that ask first and then let the controller do the work. The page can close during
 * any wait, so after a dialog they test a guarded pointer before touching the screen again.
 * Viewing can lead on to creating, with a draft made from the viewed broadcast.
 */
#include "screens/notifications/admin_broadcast_list_screen.h"

#include "app/broadcast_labels.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/notifications/broadcast_create_dialog.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/notifications/broadcast_view_dialog.h"
#include "screens/notifications/broadcasts_table_box.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kBroadcastListTag = QStringLiteral("admin_broadcast_list"); // not a key

// Puts the number into the translated text, so the result is ready to show and not a key. The
// purge, cancel and delete confirmations use it.
QString withCount(const QString &key, int count)
{
    return Translator::translate(key, {{QStringLiteral("count"), count}});
}
} // namespace

// The factory given to the base refers to the constructor's parameters and moves isRoot out, so it
// is good for a single call made while the base is being constructed. It merely copies useCases,
// which is why that pointer is still valid for the member set afterwards.
AdminBroadcastListScreen::AdminBroadcastListScreen(std::shared_ptr<NotificationsUseCases> useCases,
                                                   std::function<bool()> isRoot, QWidget *parent)
    : NoticeListScreen(QStringLiteral("AdminBroadcastListScreen"), kBroadcastListTag,
                       [&] { return new BroadcastListController(useCases, std::move(isRoot)); }, parent)
    , _useCases(useCases)
{
    QPointer<AdminBroadcastListScreen> self(this);
    auto *toolbar = new QWidget;
    auto *rows = new QVBoxLayout(toolbar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    auto *selectionRow = new QHBoxLayout;
    selectionRow->setSpacing(12);
    selectionRow->addWidget(_selection);
    _cancelSelected = new FormOutlinedButton(kitKeyLabel(TR_KEY("admin_broadcast_cancel"), kitDestructiveColor),
                                             [self] {
                                                 if (self)
                                                     detachTask(self->cancelSelected());
                                             },
                                             FormOutlinedButtonOptions{.padding = kOutlinedToolbarPadding, .color = kitDestructiveColor});
    _cancelSelected->setObjectName(QStringLiteral("cancelSelected"));
    KitToolTipKey::set(_cancelSelected, TR_KEY("admin_broadcast_cancel"));
    selectionRow->addWidget(_cancelSelected);
    _deleteSelected = new FormOutlinedButton(kitKeyLabel(TR_KEY("admin_broadcast_delete"), kitDestructiveColor),
                                             [self] {
                                                 if (self)
                                                     detachTask(self->deleteSelected());
                                             },
                                             FormOutlinedButtonOptions{.padding = kOutlinedToolbarPadding, .color = kitDestructiveColor});
    _deleteSelected->setObjectName(QStringLiteral("deleteSelected"));
    KitToolTipKey::set(_deleteSelected, TR_KEY("admin_broadcast_delete"));
    selectionRow->addWidget(_deleteSelected);
    selectionRow->addStretch(1);
    rows->addLayout(selectionRow);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(16);
    for (const QString &status : BroadcastListController::allStatuses()) {
        auto *chip = new QCheckBox(broadcastStatusLabel(status));
        // The object name doubles as the chip's record of its status. The prefix has 7 characters,
        // so mid(7) in retranslate and updateActions gives the status back, and statusChip builds
        // the same name to search. Changing the prefix means changing all of them.
        chip->setObjectName(QStringLiteral("status:") + status);
        chip->setCursor(Qt::PointingHandCursor);
        // Listens to clicked and not toggled, because setChecked in updateActions emits toggled as
        // well and would switch the status again.
        connect(chip, &QCheckBox::clicked, this, [this, status] {
            detachTask(_controller->toggleStatus(status));
            // Does not wait for the toggle to finish, as detachTask lets the task run on by
            // itself.
            updateToolbar();
        });
        chips->addWidget(chip);
        _chips.append(chip);
    }
    chips->addStretch(1);
    rows->addLayout(chips);

    // The table passes a broadcast by value, and it is moved on into the coroutine, which keeps it
    // for as long as the dialog is open.
    _table = new BroadcastsTableBox(_controller, [self](NotificationBroadcast b) {
        if (self)
            detachTask(self->showViewDialog(std::move(b)));
    });

    auto *fab = new FormPrimaryButton(kitKeyLabel(TR_KEY("admin_broadcast_create_title"), Qt::white), [self] {
        if (self)
            detachTask(self->showCreateDialog());
    }, {.padding = kFormPrimaryLabelPadding});
    fab->setObjectName(QStringLiteral("createBroadcast"));
    KitToolTipKey::set(fab, TR_KEY("admin_broadcast_create_title"));

    // Comes last because updateActions uses the two bulk buttons without null checks, so they must
    // exist before the page can call it.
    finishPage(TR_KEY("admin_broadcasts"), toolbar, _table, fab);
}

QCheckBox *AdminBroadcastListScreen::statusChip(const QString &status) const
{
    for (auto *chip : _chips) {
        if (chip->objectName() == QStringLiteral("status:") + status)
            return chip;
    }
    // A status that has no chip gives null, so callers have to test the result.
    return nullptr;
}

void AdminBroadcastListScreen::retranslate()
{
    // The label is made anew from the status in the object name, since the text shown is already
    // translated and cannot serve as the source.
    for (auto *chip : _chips)
        chip->setText(broadcastStatusLabel(chip->objectName().mid(7)));
}

void AdminBroadcastListScreen::updateActions()
{
    const BroadcastListController &c = *_controller;
    // While anything is busy the status chips are locked, so the filter cannot be changed from
    // here under a running operation.
    const bool idle = !c.anyBusy();
    _cancelSelected->setEnabled(c.canCancelSelected());
    // Deleting is shown to root alone, while the cancel button stays visible to others and is
    // merely disabled when it cannot act.
    _deleteSelected->setVisible(c.isRoot());
    _deleteSelected->setEnabled(c.canDeleteSelected());
    for (auto *chip : _chips) {
        chip->setChecked(c.statuses.contains(chip->objectName().mid(7)));
        chip->setEnabled(idle);
    }
}

QCoro::Task<void> AdminBroadcastListScreen::showCreateDialog(std::optional<CreateBroadcastInput> draft)
{
    // Both the screen and the controller are guarded, because loading the templates suspends this
    // coroutine and either may be gone when it resumes.
    QPointer<AdminBroadcastListScreen> self(this);
    QPointer<BroadcastListController> controller(_controller);
    QList<BroadcastTemplate> templates;
    // The templates are loaded before the dialog opens. If that fails, the error is shown as a
    // notice, provided the screen still exists, and no dialog appears.
    try {
        templates = co_await _controller->loadTemplatesForPicker();
    } catch (const std::exception &e) {
        if (self)
            AppTooltipNotifier::instance().showErrorFromException(e);
        co_return;
    }
    if (!self || !controller)
        co_return;
    auto loadTemplate = [controller](QString id) {
        // The inner lambda captures nothing and gets its values as parameters, because a coroutine
        // copies parameters into its frame but not captures. With captures it would read from the
        // lambda object after a suspension, when that object may already be destroyed. The other
        // dialog actions follow the same pattern.
        return [](QPointer<BroadcastListController> controller, QString id) -> QCoro::Task<BroadcastTemplate> {
            // A template must be returned, so a closed page can only be told by an exception,
            // which reaches whoever awaits the task. The create action below returns false
            // instead.
            if (!controller)
                throw std::runtime_error("closed");
            BroadcastTemplate t = co_await controller->loadTemplate(id);
            co_return t;
        }(controller, std::move(id));
    };
    auto create = [controller](CreateBroadcastInput input) {
        return [](QPointer<BroadcastListController> controller, CreateBroadcastInput input) -> QCoro::Task<bool> {
            if (!controller)
                co_return false;
            co_return co_await controller->createBroadcast(std::move(input));
        }(controller, std::move(input));
    };
    const bool root = _controller->isRoot();
    co_await showBroadcastCreateDialog(this, std::move(draft), loadTemplate, create, templates, root);
}

QCoro::Task<void> AdminBroadcastListScreen::showViewDialog(NotificationBroadcast broadcast)
{
    QPointer<AdminBroadcastListScreen> self(this);
    QPointer<BroadcastListController> controller(_controller);
    BroadcastViewDialog::Action onCancel;
    BroadcastViewDialog::Action onPurge;
    const QString id = broadcast.id;
    // The actions offered depend on the broadcast's state: a pending one can be cancelled, and a
    // sent one purged if the user is root. Otherwise the action stays empty and is passed to the
    // dialog like that.
    if (broadcast.isPending()) {
        onCancel = [controller, id]() {
            return [](QPointer<BroadcastListController> controller, QString id) -> QCoro::Task<bool> {
                if (!controller)
                    co_return false;
                co_return co_await controller->cancelBroadcast(id);
            }(controller, id);
        };
    }
    if (broadcast.isSent() && _controller->isRoot()) {
        // Captures the screen and not just the controller, since purgeInbox opens further dialogs
        // on it.
        onPurge = [self, broadcast]() {
            return [](QPointer<AdminBroadcastListScreen> self, NotificationBroadcast broadcast) -> QCoro::Task<bool> {
                if (!self)
                    co_return false;
                co_return co_await self->purgeInbox(broadcast);
            }(self, broadcast);
        };
    }
    const bool repeat = co_await showBroadcastViewDialog(broadcast, this, onCancel, onPurge);
    // A true result means the user asked to repeat the broadcast. The creation dialog then opens
    // with a draft taken from the copy this coroutine holds.
    if (!self || !repeat)
        co_return;
    co_await showCreateDialog(broadcast.toRepeatDraft());
}

QCoro::Task<bool> AdminBroadcastListScreen::purgeInbox(NotificationBroadcast broadcast)
{
    QPointer<AdminBroadcastListScreen> self(this);
    QWidget *context = window();
    const QString id = broadcast.id;
    // A local shared pointer keeps the use cases alive during the picker, even if the screen and
    // its own pointer are destroyed meanwhile.
    std::shared_ptr<NotificationsUseCases> cases = _useCases;
    const std::optional<QStringList> ids = co_await pickBroadcastPurgeUserIds(context, id, cases);
    // No list from the picker ends the purge with false, the same answer as a declined
    // confirmation or a closed screen.
    if (!self || !ids)
        co_return false;
    // The confirmation names how many users' copies are purged.
    const QString title = TR_KEY("admin_broadcast_inbox_purge_title");
    // The number and the purge use the same list: with 3 picked users the warning says 3, and
    // those 3 ids go to purgeRecipients.
    const QString message = withCount(TR_KEY("admin_broadcast_inbox_purge_warning"), int(ids->size()));
    const bool confirmed = co_await showDeleteConfirmDialog(this, title, message);
    if (!self || !confirmed)
        co_return false;
    co_return co_await _controller->purgeRecipients(broadcast.id, *ids);
}

QCoro::Task<void> AdminBroadcastListScreen::cancelSelected()
{
    // The argument true limits the ids to pending rows. If none of the selected rows qualifies, no
    // confirmation is opened.
    const int count = int(_controller->visibleSelectedIds(true).size());
    if (!_controller->canCancelSelected() || count == 0)
        co_return;
    QPointer<AdminBroadcastListScreen> self(this);
    // The confirmation names the rows actually cancelled: the selected
    // pending rows the filter and the search show.
    const QString message = withCount(TR_KEY("admin_broadcast_cancel_warning"), count);
    const QString title = TR_KEY("admin_broadcast_cancel_title");
    const std::optional<QString> confirm = QString(TR_KEY("admin_broadcast_cancel"));
    // Message comes before title here, while showDeleteConfirmDialog takes title first. Both are
    // strings, so a swap would still compile.
    const bool confirmed = co_await showActionConfirmDialog(this, message, title, confirm);
    if (!self || !confirmed)
        co_return;
    co_await _controller->cancelSelected();
}

QCoro::Task<void> AdminBroadcastListScreen::deleteSelected()
{
    // Passes false where cancelSelected passes true, so the count is not limited to pending rows.
    const int count = int(_controller->visibleSelectedIds(false).size());
    if (!_controller->canDeleteSelected() || count == 0)
        co_return;
    QPointer<AdminBroadcastListScreen> self(this);
    const QString title = TR_KEY("admin_broadcast_delete_title");
    const QString message = withCount(TR_KEY("admin_broadcast_delete_warning"), count);
    const bool confirmed = co_await showDeleteConfirmDialog(this, title, message);
    // Nothing is deleted unless the user confirmed and the screen outlived the dialog; the
    // controller is reached through the screen, so this test must come first.
    if (!self || !confirmed)
        co_return;
    co_await _controller->deleteSelected();
}

#include "moc_admin_broadcast_list_screen.cpp"
