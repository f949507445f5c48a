/*
 * Shows all users' inbox items with an unread filter, a user filter, a purge button and a details
 * dialog for a row. The controller holds the filters and selection, and updateActions() copies
 * that state into the widgets, so they keep none of their own. Clicks start coroutines that wait
 * for a dialog and then call the controller. A row leads to the delivery dialog through open(),
 * and that dialog's view button leads back to openContent().
 */
#include "screens/notifications/admin_inbox_list_screen.h"

#include "app/notification_opener.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/notifications/admin_inbox_delivery_dialog.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/admin_inbox_table_box.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/notifications/notification_colors.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_data_tool_tip.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kInboxListTag = QStringLiteral("admin_inbox_list"); // not a key
using NotificationColors::kAccent;
const QColor kRed = QColor::fromRgb(0xE5, 0x39, 0x35);
// The widest the user filter's label grows before it is elided.
constexpr int kFilterLabelWidth = 320;

} // namespace

// The factory copies useCases instead of moving it, because _useCases is initialised from the same
// parameter after the base class. The screen needs its own pointer to hand to the delivery dialog.
AdminInboxListScreen::AdminInboxListScreen(std::shared_ptr<NotificationsUseCases> useCases, QWidget *parent)
    : NoticeListScreen(QStringLiteral("AdminInboxListScreen"), kInboxListTag,
                       [&] { return new AdminInboxListController(useCases); }, parent)
    , _useCases(useCases)
{
    // Copied into the click handlers below, so a handler that runs after the screen is destroyed
    // does nothing.
    QPointer<AdminInboxListScreen> self(this);
    auto *toolbar = new QWidget;
    auto *rows = new QVBoxLayout(toolbar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // The count, the buttons and the filter wrap onto a second row in a
    // narrow window.
    auto *first = new FlowLayout(nullptr, 12);
    first->addWidget(_selection);
    _purge = new FormOutlinedButton(kitKeyLabel(TR_KEY("admin_inbox_purge"), kRed), [self] {
        if (self)
            detachTask(self->purgeSelected());
    }, FormOutlinedButtonOptions{.padding = kOutlinedToolbarPadding, .color = kRed});
    _purge->setObjectName(QStringLiteral("purge"));
    KitToolTipKey::set(_purge, TR_KEY("admin_inbox_purge"));
    first->addWidget(_purge);
    _pickUser = new FormOutlinedButton(kitKeyLabel(TR_KEY("admin_inbox_pick_user"), kAccent), [self] {
        if (self)
            detachTask(self->pickUserFilter());
    }, FormOutlinedButtonOptions{.padding = kOutlinedToolbarPadding, .color = kAccent});
    _pickUser->setObjectName(QStringLiteral("pickUser"));
    KitToolTipKey::set(_pickUser, TR_KEY("admin_inbox_pick_user"));
    first->addWidget(_pickUser);
    _filterLabel = new QLabel;
    _filterLabel->setTextFormat(Qt::PlainText);
    _filterLabel->setObjectName(QStringLiteral("userFilter"));
    _filterLabel->setMinimumWidth(80);
    first->addWidget(_filterLabel);
    rows->addLayout(first);
    _unread = new QCheckBox(kitTranslate(TR_KEY("notifications_filter_unread")));
    _unread->setObjectName(QStringLiteral("unreadOnly"));
    _unread->setCursor(Qt::PointingHandCursor);
    // Listens to clicked, which setChecked() does not emit, so updateActions() can set the box
    // without toggling the filter again. The toolbar is refreshed after the toggle because the
    // controller may have refused it while busy.
    connect(_unread, &QCheckBox::clicked, this, [this] {
        _controller->toggleShowUnreadOnly();
        updateToolbar();
    });
    rows->addWidget(_unread);

    _table = new AdminInboxTableBox(_controller, [self](AppNotification n) {
        if (self)
            detachTask(self->open(std::move(n)));
    });
    finishPage(TR_KEY("admin_inbox"), toolbar, _table);
}

void AdminInboxListScreen::retranslate()
{
    _unread->setText(kitTranslate(TR_KEY("notifications_filter_unread")));
}

// Sets the buttons, filter label and checkbox from the controller. The label has three forms: all
// users, the one picked user's own label, or a count, so three picked users give a text with the
// count 3.
void AdminInboxListScreen::updateActions()
{
    const AdminInboxListController &c = *_controller;
    const bool idle = !c.anyBusy();
    _purge->setEnabled(c.canPurgeSelected());
    _pickUser->setEnabled(idle);
    QString label;
    if (c.filterUsers.isEmpty()) {
        label = kitTranslate(TR_KEY("admin_inbox_all_users"));
        // The style is set before the text is measured below, because weight 600 changes how wide
        // the text is.
        _filterLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kAccent.name()));
    } else {
        label = c.filterUsers.size() == 1
                    ? c.filterUsers.first().label()
                    : Translator::translate(TR_KEY("admin_broadcast_users_selected"),
                                            {{QStringLiteral("count"), int(c.filterUsers.size())}});
        _filterLabel->setStyleSheet(QString());
    }
    // Elided to a width of its own, not to the label's current one, which is
    // still that of the previous text.
    _filterLabel->setText(_filterLabel->fontMetrics().elidedText(label, Qt::ElideRight, kFilterLabelWidth));
    // The tooltip gets the full label, so a name cut off at the width limit can still be read.
    _filterLabel->setToolTip(kitDataToolTip(label));
    _unread->setChecked(c.showUnreadOnly);
    _unread->setEnabled(idle);
}

// Lets the user change the picked users, starting from the current ones. A picker that returns no
// value leaves the filter as it is, while an empty list is a real choice and removes it.
QCoro::Task<void> AdminInboxListScreen::pickUserFilter()
{
    QPointer<AdminInboxListScreen> self(this);
    const QList<BroadcastPickedUser> current = _controller->filterUsers;
    const BroadcastUserPageLoader accounts;
    QWidget *context = window();
    const std::optional<QList<BroadcastPickedUser>> picked =
        co_await showBroadcastUserPickerDialog(context, current, true, accounts);
    // The screen may be gone once the picker closes, so it is tested before _controller is used.
    if (!self || !picked)
        co_return;
    co_await _controller->setFilterUsers(*picked);
}

QCoro::Task<void> AdminInboxListScreen::purgeSelected()
{
    // Stops before the question when the list is busy or no selected row has a recipient, so the
    // count below is at least 1.
    if (!_controller->canPurgeSelected())
        co_return;
    QPointer<AdminInboxListScreen> self(this);
    // The confirmation names the items actually purged: rows without a
    // recipient cannot be purged and are not counted.
    const int count = int(_controller->selectedPairs().size());
    Translator::Params params;
    params.append({QStringLiteral("count"), count});
    const QString message = Translator::translate(TR_KEY("admin_inbox_purge_warning"), params);
    const QString title = TR_KEY("admin_inbox_purge_title");
    const bool confirmed = co_await showDeleteConfirmDialog(this, title, message);
    if (!self || !confirmed)
        co_return;
    // The controller tests canPurgeSelected() again and collects the pairs itself, so a list that
    // became busy while the question was open is not purged.
    co_await _controller->purgeSelected();
}

// Opens the delivery dialog and gives it an action that leads back to this screen. The item is
// copied into the action, so it does not depend on the row still being in the table.
QCoro::Task<void> AdminInboxListScreen::open(AppNotification item)
{
    QPointer<AdminInboxListScreen> self(this);
    auto onView = [self, item]() {
        // Screen and item are passed as parameters so that they live in the coroutine's frame; the
        // lambda that holds the captures may be destroyed while the content is opening. If the
        // screen is gone, the action ends without opening anything.
        return [](QPointer<AdminInboxListScreen> self, AppNotification item) -> QCoro::Task<void> {
            if (self)
                co_await self->openContent(item);
        }(self, item);
    };
    QWidget *context = window();
    std::shared_ptr<NotificationsUseCases> cases = _useCases;
    co_await showAdminInboxDeliveryDialog(context, item, onView, cases);
}

// Chooses by the kind of item: a broadcast is opened as a notification, an item linked to an issue
// opens that issue's card, and anything else does nothing. Standard exceptions are shown here and
// do not reach the dialog that called the action. Nothing after the waits uses the screen's
// members, so no guard is needed.
QCoro::Task<void> AdminInboxListScreen::openContent(AppNotification item)
{
    try {
        if (item.isAdminBroadcast()) {
            co_await NotificationOpener::instance().openBroadcastNotification(item);
        } else if (item.linksToUserIssue() && !item.entityId.trimmed().isEmpty()) {
            // The id is trimmed as in the test above, which keeps a blank one from being opened.
            // An item that does not state the mode opens the card in admin mode.
            co_await NotificationOpener::instance().openIssueCard(item.entityId.trimmed(), item.issueCardAdminMode().value_or(true));
        }
    } catch (const std::exception &e) {
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
}

#include "moc_admin_inbox_list_screen.cpp"
