/*
 * Keeps the page's controls in step with two sources: the list controller drives the toolbar, and
 * the inbox service's unread count drives the pill, whatever the filter or search shows. Clicks go
 * to the controller, the slow ones as detached tasks, and its updates come back through
 * updateToolbar, which sets the controls again from controller state. A click on a table row runs
 * open, which marks the row read before handing it to the notification opener.
 */
#include "screens/notifications/notifications_list_screen.h"

#include "app/controller_registry.h"
#include "app/notification_opener.h"
#include "app/notifications_inbox_service.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/notifications/notifications_list_controller.h"
#include "screens/notifications/notifications_table_box.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"
#include "ui/theme/theme_rebuild_mixin.h"
#include "core/utils/detach_task.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

NotificationsListScreen::NotificationsListScreen(std::shared_ptr<NotificationsUseCases> useCases, QWidget *parent)
    : ListScreen(parent)
{
    setObjectName(QStringLiteral("NotificationsListScreen"));
    auto &registry = ControllerRegistry::instance();
    // A controller already in the registry is reused, and useCases is then ignored; the use cases
    // passed in take effect just when this screen creates the controller itself.
    _controller = registry.find<NotificationsListController>();
    if (!_controller)
        _controller = registry.put(new NotificationsListController(std::move(useCases)));

    auto *trailing = new QWidget;
    auto *tr = new QHBoxLayout(trailing);
    tr->setContentsMargins(0, 0, 0, 0);
    tr->setSpacing(8);
    _pill = new QLabel(trailing);
    _pill->setObjectName(QStringLiteral("notificationsUnreadPill"));
    _pill->setAlignment(Qt::AlignCenter);
    tr->addWidget(_pill);
    _refresh = new KitIconButton(KitGlyph::refresh, 18, 6, trailing);
    _refresh->setObjectName(QStringLiteral("notificationsRefresh"));
    KitToolTipKey::set(_refresh, TR_KEY("refresh"));
    tr->addWidget(_refresh);

    auto *toolbar = new QWidget;
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _selection = new QLabel(toolbar);
    _selection->setObjectName(QStringLiteral("notificationsSelection"));
    row->addWidget(_selection);
    _markRead = new QPushButton(kitTranslate(TR_KEY("notifications_mark_read")), toolbar);
    _markRead->setObjectName(QStringLiteral("notificationsMarkRead"));
    KitToolTipKey::set(_markRead, TR_KEY("notifications_mark_read"));
    _markRead->setCursor(Qt::PointingHandCursor);
    row->addWidget(_markRead);
    row->addSpacing(12);
    _unreadFilter = new QCheckBox(kitTranslate(TR_KEY("notifications_filter_unread")), toolbar);
    _unreadFilter->setObjectName(QStringLiteral("notificationsUnreadFilter"));
    row->addWidget(_unreadFilter);
    row->addStretch(1);

    QPointer<NotificationsListScreen> self(this);
    _table = new NotificationsTableBox(_controller, [self](AppNotification n) {
        if (self)
            detachTask(self->open(std::move(n)));
    });

    connect(_refresh, &KitIconButton::clicked, this, [this] { detachTask(_controller->loadFirst()); });
    connect(_markRead, &QPushButton::clicked, this, [this] { detachTask(_controller->markSelectedRead()); });
    // The box follows the controller's flag: a click flips the filter once.
    connect(_unreadFilter, &QCheckBox::clicked, this, [this] {
        _controller->toggleShowUnreadOnly();
        // Sets the tick again from showUnreadOnly, so a toggle that leaves the flag unchanged also
        // undoes the tick the click made.
        updateToolbar();
    });
    _controller->addView(this, [this] { updateToolbar(); }, NotificationsListController::toolbarView);
    NotificationsInboxService::instance().unreadCount.watch(this, [this](int) { updatePill(); });

    setUpPage(TR_KEY("notifications_title"), trailing, toolbar, _table);
    updateToolbar();
    // The selection count's words follow a change of language.
    new ThemeRebuildMixin(this, [this] { updateToolbar(); });
    updatePill();
}

NotificationsListScreen::~NotificationsListScreen()
{
    // Takes the registry entry away with the screen, so a later screen finds none and creates a
    // controller with its own use cases.
    if (_controller)
        ControllerRegistry::instance().remove<NotificationsListController>();
}

void NotificationsListScreen::themeChanged()
{
    _markRead->setText(kitTranslate(TR_KEY("notifications_mark_read")));
    _unreadFilter->setText(kitTranslate(TR_KEY("notifications_filter_unread")));
    updateToolbar();
    updatePill();
}

void NotificationsListScreen::updateToolbar()
{
    const bool idle = !_controller->anyBusy();
    _refresh->setEnabled(idle);
    _selection->setText(listSelectionCountText(*_controller));
    // A selection of rows that are all read leaves the button off, since there is nothing to mark.
    const bool canMark = idle && !_controller->selectedUnread().isEmpty();
    _markRead->setEnabled(canMark);
    _markRead->setStyleSheet(canMark ? QStringLiteral("QPushButton { color: #2e7d32; font-weight: 600; }")
                                     : QString());
    // setChecked emits toggled but not clicked, so this does not run the click handler, which
    // would flip the filter again.
    _unreadFilter->setChecked(_controller->showUnreadOnly);
    _unreadFilter->setEnabled(idle);
}

void NotificationsListScreen::updatePill()
{
    const int n = NotificationsInboxService::instance().unreadCount.value();
    _pill->setVisible(n > 0);
    if (n <= 0)
        return;
    // 99 shows as 99 and 100 as 99+, which caps the text at three characters.
    const QString text = n >= 100 ? QStringLiteral("99+") : QString::number(n);
    _pill->setText(text);
    _pill->setMinimumWidth(text.size() > 1 ? 30 : 20);
    _pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: 700; border-radius: 9px;"
                                        " padding: 1px 6px; }")
                             .arg(FrameColors::danger().name()));
}

QCoro::Task<void> NotificationsListScreen::open(AppNotification notification)
{
    // The screen can be destroyed while a co_await is suspended, so self is checked before the
    // rest goes on; the notification is taken by value to stay alive in the coroutine.
    QPointer<NotificationsListScreen> self(this);
    try {
        if (!notification.readAt) {
            try {
                // A failed mark-read ends the whole opening, so the row's target is not shown
                // while the row is still unread.
                co_await _controller->markRead(notification.id);
            } catch (...) {
                co_return; // shown by the controller
            }
        }
        if (!self)
            co_return;
        // Broadcasts are tested first, so one that also links to an issue opens as a broadcast. A
        // row that is neither, or whose entity id is blank, opens nothing.
        if (notification.isAdminBroadcast()) {
            co_await NotificationOpener::instance().openBroadcastNotification(notification);
        } else if (notification.linksToUserIssue() && !notification.entityId.trimmed().isEmpty()) {
            co_await NotificationOpener::instance().openIssueCard(notification.entityId.trimmed(),
                                                                  notification.issueCardAdminMode().value_or(false));
        }
    } catch (const std::exception &e) {
        // Reached by errors from the opener; those from markRead end in the inner catch and are
        // not shown twice.
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
}

#include "moc_notifications_list_screen.cpp"
