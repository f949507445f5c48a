#include "app/notification_opener.h"

#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcNotificationOpener, "morlan.notifications.open")

QMap<QString, QString> decodeOsNotificationPayload(const QString &text)
{
    QMap<QString, QString> out;
    if (text.trimmed().isEmpty())
        return out;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return out;
    const QJsonObject object = doc.object();
    for (const char *key : {"id", "entity_id", "entity_type", "type", "audience", "title", "body"}) {
        const QJsonValue v = object.value(QLatin1String(key));
        QString value;
        if (v.isString())
            value = v.toString();
        else if (v.isDouble())
            value = QString::number(v.toDouble());
        else if (v.isBool())
            value = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        out.insert(QString::fromLatin1(key), value);
    }
    return out;
}

NotificationOpener &NotificationOpener::instance()
{
    static NotificationOpener opener;
    return opener;
}

void NotificationOpener::setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider)
{
    _useCases = std::move(provider);
}

std::shared_ptr<NotificationsUseCases> NotificationOpener::useCases() const
{
    if (_useCases)
        return _useCases();
    auto &registry = getIt();
    if (!registry.isRegistered<NotificationsUseCases>())
        return {};
    return registry.getShared<NotificationsUseCases>();
}

QCoro::Task<void> NotificationOpener::openFromPayload(QString payload)
{
    const QString id = decodeOsNotificationPayload(payload).value(QStringLiteral("id")).trimmed();
    if (id.isEmpty())
        co_return;
    std::optional<AppNotification> found;
    for (const auto &item : NotificationsInboxService::instance().preview.value()) {
        if (item.id == id) {
            found = item;
            break;
        }
    }
    auto cases = useCases();
    if (!found && cases) {
        try {
            found = co_await cases->findById(id);
        } catch (const std::exception &e) {
            qCInfo(lcNotificationOpener) << "notification lookup failed:" << e.what();
        }
    }
    if (!found)
        co_return; // not in this user's inbox: nothing to open
    const AppNotification notification = *found;
    if (!notification.readAt) {
        auto mark = [](QString markId) -> QCoro::Task<void> {
            try {
                co_await NotificationsInboxService::instance().markRead(markId);
            } catch (const std::exception &e) {
                qCInfo(lcNotificationOpener) << "mark read failed:" << e.what();
            }
        };
        mark(notification.id);
    }
    Q_EMIT openRequested(notification);
}
