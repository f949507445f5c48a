/*
 * Builds the bell's drop-down list and carries out what is tapped in it. The inbox service holds
 * the data: a change of its preview or pollFailed leads to rebuild(), which replaces the tiles and
 * decides which of the list, the empty text and the failure view is seen. A tapped tile hands its
 * notification to open(), which closes the popup and then marks the entry read, opens it, or both.
 * open() and readAll() are coroutines that can outlive the panel, so after their first wait they
 * use locals and singletons, not members.
 */
#include "ui/frame/notifications_inbox_panel.h"

#include "app/issue_labels.h"
#include "app/navigation/route_names.h"
#include "app/notification_opener.h"
#include "app/notification_plain_text.h"
#include "app/notifications_inbox_service.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/shell_navigation.h"
#include "ui/frame/shell_text.h"
#include "ui/kit/kit_load_failed.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Linear blend of two colours: t = 0 gives a, t = 1 gives b. With t = 0.12 a channel of 1.0 in a
// and 0.0 in b becomes 0.88. Alpha is not carried over, so the result is opaque.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}

// Plain text is forced because QLabel would otherwise guess the format and could render markup
// found in a notification's text.
QLabel *smallLabel(const QString &text, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

NotificationTile::NotificationTile(AppNotification notification, QWidget *parent)
    : QFrame(parent)
    , _notification(std::move(notification))
{
    setObjectName(QStringLiteral("NotificationTile"));
    setCursor(Qt::PointingHandCursor);
    const bool unread = !_notification.readAt;
    const QColor bg = unread ? mixed(FrameColors::card(), FrameColors::primary(), 0.12)
                             : mixed(FrameColors::card(), FrameColors::contentForeground(), 0.05);
    // The rule is tied to the object name, so the background and the rounding do not spread to the
    // labels inside the tile.
    setStyleSheet(QStringLiteral("#NotificationTile { background: %1; border-radius: 8px; }").arg(bg.name()));
    const QColor fg = FrameColors::contentForeground();
    const QColor dim = FrameColors::muted();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 8, 10, 8);
    col->setSpacing(4);

    auto *title = new QLabel(notificationPlainText(_notification.title), this);
    title->setObjectName(QStringLiteral("tileTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont tf = title->font();
    tf.setWeight(unread ? QFont::Bold : QFont::Medium);
    title->setFont(tf);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, _notification.isActive && unread ? fg : dim);
    title->setPalette(tp);
    col->addWidget(title);

    const QString body = notificationPlainText(_notification.body);
    // A body that is blank once reduced to plain text gets no label, which would otherwise leave
    // an empty gap in the column.
    if (!body.trimmed().isEmpty()) {
        // At most three lines: the label is cut to three lines' height.
        auto *b = smallLabel(body, fg, this);
        b->setObjectName(QStringLiteral("tileBody"));
        b->setWordWrap(true);
        // With a line spacing of 15 the limit is 47 pixels: three lines and 2 to spare. It is a
        // maximum, so shorter bodies take less.
        b->setMaximumHeight(b->fontMetrics().lineSpacing() * 3 + 2);
        b->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        col->addWidget(b);
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(smallLabel(formatIssueDate(_notification.createdAt), dim, this));
    if (!_notification.isActive) {
        auto *hint = smallLabel(ShellText::tr(TR_KEY("issue_inactive_hint")), dim, this);
        hint->setObjectName(QStringLiteral("tileInactiveHint"));
        row->addWidget(hint);
    }
    row->addStretch(1);
    col->addLayout(row);
}

void NotificationTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the rect check lets the user cancel by dragging off the tile.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped(_notification);
}

NotificationsInboxPanel::NotificationsInboxPanel(std::function<void()> closeRequest, QWidget *parent)
    : QWidget(parent)
    , _close(std::move(closeRequest))
{
    setObjectName(QStringLiteral("NotificationsInboxPanel"));
    NotificationsInboxService::instance().attachWatcher(true);
    // A plain QWidget subclass does not paint a style sheet's background or border without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(360);
    setStyleSheet(QStringLiteral("#NotificationsInboxPanel { background: %1; border: 1px solid %2; border-radius: 8px; }"
                                 "QLabel { color: %3; }"
                                 "QPushButton { border: none; color: %4; font-weight: 600; background: transparent; }"
                                 "QPushButton:disabled { color: %5; }"
                                 "QScrollArea, #NotificationsInboxList { background: transparent; border: none; }")
                      .arg(FrameColors::card().name(), FrameColors::border().name(),
                           FrameColors::contentForeground().name(), FrameColors::primary().name(),
                           FrameColors::muted().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *title = new QLabel(ShellText::tr(TR_KEY("notifications_title")), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 1);
    _readAll = new QPushButton(ShellText::tr(TR_KEY("notifications_read_all")), this);
    _readAll->setObjectName(QStringLiteral("notificationsReadAll"));
    _readAll->setCursor(Qt::PointingHandCursor);
    head->addWidget(_readAll);
    col->addLayout(head);

    _empty = new QLabel(ShellText::tr(TR_KEY("no_notifications")), this);
    _empty->setObjectName(QStringLiteral("notificationsEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    QPalette ep = _empty->palette();
    ep.setColor(QPalette::WindowText, FrameColors::muted());
    _empty->setPalette(ep);
    // The panel's own QLabel colour rule takes precedence over a palette, so the muted colour has
    // to be given as a style sheet on the label itself.
    _empty->setStyleSheet(QStringLiteral("color: %1; padding: 16px;").arg(FrameColors::muted().name()));
    col->addWidget(_empty);
    // Polls that failed with nothing shown: said so, with a retry, rather
    // than "no notifications".
    _failed = new KitLoadFailed([] { detachTask(NotificationsInboxService::instance().refresh(true)); }, this);
    _failed->setObjectName(QStringLiteral("notificationsFailed"));
    col->addWidget(_failed);

    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below gives it to the scroll area, which then
    // owns it.
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("NotificationsInboxList"));
    _listColumn = new QVBoxLayout(_list);
    _listColumn->setContentsMargins(0, 0, 0, 0);
    _listColumn->setSpacing(6);
    _scroll->setWidget(_list);
    col->addWidget(_scroll);

    _showAll = new QPushButton(ShellText::tr(TR_KEY("notifications_show_all")), this);
    _showAll->setObjectName(QStringLiteral("notificationsShowAll"));
    _showAll->setCursor(Qt::PointingHandCursor);
    col->addWidget(_showAll, 0, Qt::AlignHCenter);

    connect(_showAll, &QPushButton::clicked, this, [this] {
        // The popup is asked to close before the route is pushed, and no member is used after
        // _close(), since the panel goes with its popup.
        if (_close)
            _close();
        ShellNavigation::push(RouteNames::notifications);
    });
    connect(_readAll, &QPushButton::clicked, this, [this] { detachTask(readAll()); });
    NotificationsInboxService::instance().preview.watch(this, [this](const QList<AppNotification> &) { rebuild(); });
    NotificationsInboxService::instance().pollFailed.watch(this, [this](bool) { rebuild(); });
    // Comes last because rebuild() uses the button, the list and both replacement views, which
    // must all exist by then. It also fills the panel at once from what the service already holds.
    rebuild();
}

NotificationsInboxPanel::~NotificationsInboxPanel()
{
    // Balances attachWatcher(true) in the constructor; the two calls must stay paired with the
    // same argument.
    NotificationsInboxService::instance().detachWatcher(true);
}

QList<NotificationTile *> NotificationsInboxPanel::tiles() const
{
    // Only direct children of _list count, so a tile that rebuild() has taken out of it is no
    // longer reported, even while its deletion is pending.
    return _list->findChildren<NotificationTile *>(Qt::FindDirectChildrenOnly);
}

void NotificationsInboxPanel::rebuild()
{
    const QList<AppNotification> &items = NotificationsInboxService::instance().preview.value();
    for (NotificationTile *t : tiles()) {
        _listColumn->removeWidget(t);
        // Deletion is deferred because a tile may still be inside its own event handler. Clearing
        // the parent hides it and takes it out of tiles() right away.
        t->deleteLater();
        t->setParent(nullptr);
    }
    // With the tiles gone, what remains is the stretch added by the previous run. takeAt() passes
    // ownership to the caller, hence the delete; without this loop the stretches would pile up.
    while (QLayoutItem *item = _listColumn->takeAt(0))
        delete item;
    bool anyUnread = false;
    for (const AppNotification &n : items) {
        anyUnread = anyUnread || !n.readAt;
        auto *tile = new NotificationTile(n, _list);
        // The signal carries a reference to the tile's own member, but open() takes its argument
        // by value, so the coroutine keeps a copy that survives the tile.
        connect(tile, &NotificationTile::tapped, this,
                [this](const AppNotification &tapped) { detachTask(open(tapped)); });
        _listColumn->addWidget(tile);
    }
    _listColumn->addStretch(1);
    _readAll->setEnabled(anyUnread);
    // Entries already loaded stay on screen when a poll fails; the failure view needs an empty
    // list as well. Exactly one of _empty, _failed and _scroll is therefore made visible.
    const bool failed = items.isEmpty() && NotificationsInboxService::instance().pollFailed.value();
    _empty->setVisible(items.isEmpty() && !failed);
    _failed->setVisible(failed);
    _scroll->setVisible(!items.isEmpty());
    // The list grows with its tiles up to 320 pixels, then scrolls.
    // Wrapped texts are measured at the list's real width.
    const int width = 360 - 24;
    // 336 is the panel's fixed 360 less the column's side margins of 12 each. Wrapped labels make
    // the height depend on that width, so the plain size hint serves only when nothing wraps. A
    // wanted height of 150 gives 152, and one of 500 is held at 320.
    const int wanted = _listColumn->hasHeightForWidth() ? _listColumn->totalHeightForWidth(width)
                                                         : _list->sizeHint().height();
    _scroll->setFixedHeight(qMin(320, wanted + 2));
    adjustSize();
}

QCoro::Task<void> NotificationsInboxPanel::readAll()
{
    // Said to the user who asked whatever became of the panel (it goes with
    // its popup), and to nobody once that sign-in has ended.
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_await NotificationsInboxService::instance().markAllRead();
        // The guard is opened after the wait and lives until the end of the block, so it covers
        // this message and not whatever else runs while the request is pending.
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.read_all"));
    } catch (const std::exception &e) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
}

QCoro::Task<void> NotificationsInboxPanel::open(AppNotification notification)
{
    // The panel goes with the popup: nothing below touches it.
    const QString id = notification.id;
    // Trimmed so that an id made of blanks counts as missing, which below means there is no issue
    // card to open.
    const QString entityId = notification.entityId.trimmed();
    const bool unread = !notification.readAt;
    const std::optional<bool> adminMode = notification.issueCardAdminMode();
    const bool linksToIssue = notification.linksToUserIssue();
    const bool broadcast = notification.isAdminBroadcast();
    // What the opening says reaches the user who asked, as readAll's.
    const AppMessageScope said = SessionScope::signInMessages();
    if (_close)
        _close();
    // Yields to the event loop once, so the closing of the popup can be processed before anything
    // new opens. From here on the panel may no longer exist.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    auto &inbox = NotificationsInboxService::instance();
    // This lambda is itself a coroutine and may still be suspended after open() has returned. It
    // therefore captures nothing and takes the id by value, which keeps the id in its own frame.
    auto markQuietly = [](QString markId) -> QCoro::Task<void> {
        try {
            co_await NotificationsInboxService::instance().markRead(markId);
        } catch (const std::exception &) {
            // A mark-read started without waiting fails silently.
        }
    };
    try {
        // Broadcasts are tested first, so one that also links to an issue is still opened as a
        // broadcast. Marking it read is started without waiting, so the opening is neither delayed
        // nor stopped by it.
        if (broadcast) {
            if (unread)
                detachTask(markQuietly(id));
            // The notification is moved from here, which is why the fields needed were copied out
            // at the top.
            co_await NotificationOpener::instance().openBroadcastNotification(std::move(notification));
            co_return;
        }
        if (linksToIssue && !entityId.isEmpty()) {
            if (unread)
                detachTask(markQuietly(id));
            // When the notification does not settle the admin mode, the card opens in the ordinary
            // one.
            co_await NotificationOpener::instance().openIssueCard(entityId, adminMode.value_or(false));
            co_return;
        }
        // Nothing to open: marking read is the whole effect of the tap, so it is awaited and its
        // failure is reported below. A tap on an entry already read just closes the popup.
        if (unread)
            co_await inbox.markRead(id);
    } catch (const std::exception &e) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
}

#include "moc_notifications_inbox_panel.cpp"
