#pragma once

#include "domain/notifications/app_notification.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class NotificationsUseCases;

// The seven text members of a toast payload; an empty map for a blank or
// malformed payload.
QMap<QString, QString> decodeOsNotificationPayload(const QString &text);

// Opens the notification an activated toast stands for. The payload is a
// hint only: its id is looked up in the signed-in user's inbox (the preview,
// then the service), and only a notification found there is opened and
// marked read, with the inbox's own texts. A forged or stale payload opens
// nothing.
class NotificationOpener : public QObject {
    Q_OBJECT

public:
    static NotificationOpener &instance();

    QCoro::Task<void> openFromPayload(QString payload);

    // Tests replace the use cases; by default the service registry's.
    void setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider);

Q_SIGNALS:
    // A notification of the user's inbox to show; the shell routes it (the
    // issue card for issue notifications, the inbox list otherwise).
    void openRequested(const AppNotification &notification);

private:
    NotificationOpener() = default;
    std::shared_ptr<NotificationsUseCases> useCases() const;

    std::function<std::shared_ptr<NotificationsUseCases>()> _useCases;
};
