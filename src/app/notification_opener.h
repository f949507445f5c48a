#pragma once

#include "domain/notifications/app_notification.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class NotificationsUseCases;

// The seven text members of a toast payload; an empty map for a blank or
// malformed payload.
QMap<QString, QString> decodeOsNotificationPayload(const QString &text);

// A notification from a map of its wire names ("id", "entity_type",
// "is_active", ...); a missing or null member takes its default (a
// broadcast of the administrators, active).
AppNotification notificationFromOpenMap(const QVariantMap &map);
AppNotification notificationFromOpenMap(const QMap<QString, QString> &map);

// A notification of this type or entity type opens in the broadcast dialog.
bool isBroadcastInboxTarget(const QString &entityType, const QString &type);

// Where a notification of the user's inbox opens.
struct NotificationOpenPlan {
    enum class Target { Broadcast, IssueCard, NotificationsList };
    Target target = Target::NotificationsList;
    QString issueId;        // for the issue card
    bool adminMode = false; // the card's support mode
};
NotificationOpenPlan notificationOpenPlan(const AppNotification &notification);

// Opens notifications where they point: a broadcast in its dialog, an issue
// in its card, anything else in the notifications list.
//
// A tapped toast's payload is a hint only: its id is looked up in the
// signed-in user's inbox (the preview, then the service), and only what is
// found there is opened and marked read, with the inbox's own texts and
// links. A payload without a known id opens the notifications list, which
// shows nothing but the user's own inbox.
//
// The widgets that show a broadcast or an issue card install presenters;
// a presenter answers false when it has no window to show in. Without a
// broadcast presenter a broadcast opens the list; without an issue card
// presenter an issue opens the issue list of its mode ("/app/admin/issues"
// or "/app/issues/mine") with the argument "issue_id".
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class NotificationOpener : public QObject {
    Q_OBJECT

public:
    using BroadcastPresenter = std::function<QCoro::Task<bool>(AppNotification)>;
    using IssueCardPresenter = std::function<QCoro::Task<bool>(QString issueId, bool adminMode)>;

    static NotificationOpener &instance();

    // A tapped toast; completes when the dialog it opened closed or the
    // navigation started.
    QCoro::Task<void> openFromPayload(QString payload);
    // A broadcast notification from a list row or a toast.
    QCoro::Task<void> openBroadcastNotification(AppNotification notification);
    // An issue's card in the given mode, through the installed presenter;
    // without one (or without a window) the issue list of that mode.
    QCoro::Task<void> openIssueCard(QString issueId, bool adminMode);

    void setBroadcastPresenter(BroadcastPresenter presenter);
    void setIssueCardPresenter(IssueCardPresenter presenter);
    // Tests replace the use cases; by default the service registry's.
    void setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider);

Q_SIGNALS:
    // A notification of the user's inbox is being opened, with where.
    void opening(const AppNotification &notification, NotificationOpenPlan::Target target);

private:
    NotificationOpener() = default;
    std::shared_ptr<NotificationsUseCases> useCases() const;
    QCoro::Task<std::optional<AppNotification>> lookUp(QString id);
    static void openNotificationsList();

    std::function<std::shared_ptr<NotificationsUseCases>()> _useCases;
    BroadcastPresenter _broadcast;
    IssueCardPresenter _issueCard;
};

// The opener's entry for a tapped toast.
QCoro::Task<void> openInboxNotificationFromPayload(QString payload);
