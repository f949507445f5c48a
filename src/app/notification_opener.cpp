#include "app/notification_opener.h"

#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "core/utils/detach_task.h"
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

AppNotification notificationFromOpenMap(const QVariantMap &map)
{
    const auto text = [&map](const char *key, const QString &fallback = QString()) {
        const QVariant v = map.value(QString::fromLatin1(key));
        if (!v.isValid() || v.isNull())
            return fallback;
        return v.toString();
    };
    AppNotification n;
    n.id = text("id");
    n.type = text("type", QStringLiteral("admin_broadcast"));
    n.audience = text("audience");
    n.workspaceId = text("workspace_id");
    n.entityType = text("entity_type", QStringLiteral("notification_broadcast"));
    n.entityId = text("entity_id");
    n.actorUserId = text("actor_user_id");
    n.actorEmail = text("actor_email");
    n.title = text("title");
    n.body = text("body");
    const QVariant active = map.value(QStringLiteral("is_active"));
    n.isActive = !(active.typeId() == QMetaType::Bool && !active.toBool());
    return n;
}

AppNotification notificationFromOpenMap(const QMap<QString, QString> &map)
{
    QVariantMap variants;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        variants.insert(it.key(), it.value());
    return notificationFromOpenMap(variants);
}

bool isBroadcastInboxTarget(const QString &entityType, const QString &type)
{
    return type == QLatin1String("admin_broadcast") || entityType == QLatin1String("notification_broadcast");
}

NotificationOpenPlan notificationOpenPlan(const AppNotification &notification)
{
    NotificationOpenPlan plan;
    if (isBroadcastInboxTarget(notification.entityType.trimmed(), notification.type.trimmed())) {
        plan.target = NotificationOpenPlan::Target::Broadcast;
        return plan;
    }
    if (notification.entityType.trimmed() == QLatin1String("user_issue")
        && !notification.entityId.trimmed().isEmpty()) {
        plan.target = NotificationOpenPlan::Target::IssueCard;
        plan.issueId = notification.entityId.trimmed();
        plan.adminMode = notification.issueCardAdminMode().value_or(false);
    }
    return plan;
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

void NotificationOpener::setBroadcastPresenter(BroadcastPresenter presenter)
{
    _broadcast = std::move(presenter);
}

void NotificationOpener::setIssueCardPresenter(IssueCardPresenter presenter)
{
    _issueCard = std::move(presenter);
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

void NotificationOpener::openNotificationsList()
{
    if (auto *nav = NavigationService::instance())
        nav->pushNamed(RouteNames::notifications);
}

QCoro::Task<std::optional<AppNotification>> NotificationOpener::lookUp(QString id)
{
    for (const auto &item : NotificationsInboxService::instance().preview.value()) {
        if (item.id == id)
            co_return item;
    }
    auto cases = useCases();
    if (!cases)
        co_return std::nullopt;
    try {
        co_return co_await cases->findById(id);
    } catch (const std::exception &e) {
        qCInfo(lcNotificationOpener) << "notification lookup failed:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> NotificationOpener::openFromPayload(QString payload)
{
    const QString id = decodeOsNotificationPayload(payload).value(QStringLiteral("id")).trimmed();
    std::optional<AppNotification> found;
    if (!id.isEmpty())
        found = co_await lookUp(id);
    if (!found) {
        // Not in this user's inbox: the list shows what it does hold.
        openNotificationsList();
        co_return;
    }
    const AppNotification notification = *found;
    if (!notification.readAt) {
        auto mark = [](QString markId) -> QCoro::Task<void> {
            try {
                co_await NotificationsInboxService::instance().markRead(markId);
            } catch (const std::exception &e) {
                qCInfo(lcNotificationOpener) << "mark read failed:" << e.what();
            }
        };
        detachTask(mark(notification.id));
    }
    const NotificationOpenPlan plan = notificationOpenPlan(notification);
    Q_EMIT opening(notification, plan.target);
    switch (plan.target) {
    case NotificationOpenPlan::Target::Broadcast:
        co_await openBroadcastNotification(notification);
        co_return;
    case NotificationOpenPlan::Target::IssueCard:
        co_await openIssueCard(plan.issueId, plan.adminMode);
        co_return;
    case NotificationOpenPlan::Target::NotificationsList:
        openNotificationsList();
        co_return;
    }
}

QCoro::Task<void> NotificationOpener::openBroadcastNotification(AppNotification notification)
{
    if (_broadcast) {
        const BroadcastPresenter presenter = _broadcast;
        if (co_await presenter(std::move(notification)))
            co_return;
    }
    openNotificationsList();
}

QCoro::Task<void> NotificationOpener::openIssueCard(QString issueId, bool adminMode)
{
    if (_issueCard) {
        const IssueCardPresenter presenter = _issueCard;
        if (co_await presenter(issueId, adminMode))
            co_return;
        openNotificationsList();
        co_return;
    }
    if (auto *nav = NavigationService::instance()) {
        nav->pushNamed(adminMode ? RouteNames::adminIssues : RouteNames::myIssues,
                       QVariantMap{{QStringLiteral("issue_id"), issueId}});
    }
}

QCoro::Task<void> openInboxNotificationFromPayload(QString payload)
{
    co_await NotificationOpener::instance().openFromPayload(std::move(payload));
}

#include "moc_notification_opener.cpp"
