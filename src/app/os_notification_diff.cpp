#include "app/os_notification_diff.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QSet<QString> currentIdsOf(const QList<AppNotification> &items)
{
    QSet<QString> ids;
    for (const auto &item : items) {
        const QString id = item.id.trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

} // namespace

OsNotificationDiff diffInboxNotifications(const QSet<QString> &seen, const QList<AppNotification> &items)
{
    OsNotificationDiff diff;
    const QSet<QString> current = currentIdsOf(items);
    if (seen.isEmpty()) {
        diff.nextSeen = current;
        diff.baseline = true;
        return diff;
    }
    for (const auto &item : items) {
        const QString id = item.id.trimmed();
        if (!id.isEmpty() && !seen.contains(id))
            diff.newItems.append(item);
    }
    diff.nextSeen = seen;
    diff.nextSeen.unite(current);
    return diff;
}

QSet<QString> seenIdsAfterShowAttempts(const QSet<QString> &attempted, bool baseline, const QSet<QString> &previous,
                                       const QSet<QString> &shown, const QSet<QString> &current)
{
    if (baseline) {
        QSet<QString> result = current;
        for (const auto &id : attempted) {
            if (!shown.contains(id))
                result.remove(id);
        }
        return result;
    }
    QSet<QString> result = previous;
    result.unite(shown);
    return result;
}

bool suppressOsInboxPopup(AppLifecycleState state, bool pushActive, int hidingWatchers)
{
    const bool resumed = state == AppLifecycleState::Resumed;
    return (hidingWatchers > 0 && resumed) || (pushActive && !resumed);
}

quint32 osToastIdentity(const QString &notificationId)
{
    return static_cast<quint32>(qHash(notificationId, 0)) & 0x7fffffffu;
}

QString encodeOsNotificationPayload(const AppNotification &n)
{
    // Members in the order the toast host and the launch handler expect.
    QString out = QStringLiteral("{");
    const std::pair<const char *, QString> members[] = {
        {"id", n.id},         {"entity_id", n.entityId}, {"entity_type", n.entityType}, {"type", n.type},
        {"audience", n.audience}, {"title", n.title},    {"body", n.body},
    };
    bool first = true;
    for (const auto &[key, value] : members) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        QJsonObject one{{QString::fromLatin1(key), value}};
        QString text = QString::fromUtf8(QJsonDocument(one).toJson(QJsonDocument::Compact));
        out += text.mid(1, text.size() - 2);
    }
    out += QLatin1Char('}');
    return out;
}
