/*
 * Sends inbox, push-device, broadcast and template operations through call, leaving out the
 * unnamed token parameter that heads every signature. Arguments are neither validated nor
 * reordered, so the order in which the caller writes them is the order that reaches call. Most
 * parameters here are strings, ints or string lists, so a misplaced argument often compiles, and
 * the declared order has to be followed with care.
 */
#include "data/client/refreshing_api_client.h"

// NotificationsService: every operation carries the global token.

QCoro::Task<NotificationsListDto> RefreshingApiClient::listNotifications(QString, QString language, int limit, bool onlyUnread, int page, std::optional<QString> platform, std::optional<QString> version) {
    // The bool sits between two ints, and C++ converts silently between them. Passing ("en", true,
    // 20, 1) where ("en", 20, true, 1) was meant gives limit 1, onlyUnread true and page 1, so the
    // list shrinks to one entry per page without a compile error.
    return call(QStringLiteral("listNotifications"), &ApiClient::listNotifications, language, limit, onlyUnread, page, platform, version);
}

QCoro::Task<qint64> RefreshingApiClient::getNotificationsUnreadCount(QString, QString language, std::optional<QString> platform, std::optional<QString> version) {
    // The count is 64-bit; storing it in an int narrows it.
    return call(QStringLiteral("getNotificationsUnreadCount"), &ApiClient::getNotificationsUnreadCount, language, platform, version);
}

QCoro::Task<void> RefreshingApiClient::markNotificationRead(QString, QString id) {
    return call(QStringLiteral("markNotificationRead"), &ApiClient::markNotificationRead, id);
}

QCoro::Task<MarkNotificationsReadBatchResult> RefreshingApiClient::markNotificationsReadBatch(QString, QStringList ids) {
    return call(QStringLiteral("markNotificationsReadBatch"), &ApiClient::markNotificationsReadBatch, ids);
}

QCoro::Task<void> RefreshingApiClient::markAllNotificationsRead(QString) {
    return call(QStringLiteral("markAllNotificationsRead"), &ApiClient::markAllNotificationsRead);
}

QCoro::Task<void> RefreshingApiClient::registerPushDevice(QString, QString auth, QString endpoint, QString language, QString p256dh, QString platform, QString userAgent, QString version) {
    // Seven strings in a row, so the compiler cannot catch any swap. auth and p256dh are the two
    // client keys of a Web Push subscription; auth is not the access token, which is the unnamed
    // first parameter and is dropped.
    return call(QStringLiteral("registerPushDevice"), &ApiClient::registerPushDevice, auth, endpoint, language, p256dh, platform, userAgent, version);
}

QCoro::Task<void> RefreshingApiClient::unregisterPushDevice(QString, QString endpoint) {
    // The endpoint alone identifies the device to remove, so a caller must still have the one it
    // registered with.
    return call(QStringLiteral("unregisterPushDevice"), &ApiClient::unregisterPushDevice, endpoint);
}

QCoro::Task<NotificationsListDto> RefreshingApiClient::adminListNotifications(QString, std::optional<QString> entityId, std::optional<QString> entityType, QString language, int limit, bool onlyUnread, int page, std::optional<QString> type, std::optional<QString> userId) {
    // Unlike listNotifications, this can be narrowed by entity, type and user. Each absent filter
    // stays nullopt, which is not the same as an empty string.
    return call(QStringLiteral("adminListNotifications"), &ApiClient::adminListNotifications, entityId, entityType, language, limit, onlyUnread, page, type, userId);
}

QCoro::Task<BroadcastBatchDeletedResult> RefreshingApiClient::adminPurgeRecipientsBatch(QString, QList<InboxRecipientPair> items) {
    // Each list item holds its pair together, so the halves cannot drift out of step as they could
    // in two parallel lists.
    return call(QStringLiteral("adminPurgeRecipientsBatch"), &ApiClient::adminPurgeRecipientsBatch, items);
}

QCoro::Task<BroadcastBatchDeletedResult> RefreshingApiClient::purgeIssueInboxBatch(QString, QStringList issueIds, QStringList userIds) {
    // Two independent lists: their lengths are not compared and their elements are not paired up
    // here. Both have the same type, so the issue ids must come first.
    return call(QStringLiteral("purgeIssueInboxBatch"), &ApiClient::purgeIssueInboxBatch, issueIds, userIds);
}

QCoro::Task<BroadcastModel> RefreshingApiClient::createBroadcast(QString, CreateBroadcastInput input) {
    return call(QStringLiteral("createBroadcast"), &ApiClient::createBroadcast, input);
}

QCoro::Task<BroadcastsListDto> RefreshingApiClient::listBroadcasts(QString, int limit, int page, std::optional<QString> status) {
    return call(QStringLiteral("listBroadcasts"), &ApiClient::listBroadcasts, limit, page, status);
}

QCoro::Task<BroadcastModel> RefreshingApiClient::cancelBroadcast(QString, QString id) {
    return call(QStringLiteral("cancelBroadcast"), &ApiClient::cancelBroadcast, id);
}

QCoro::Task<BroadcastBatchCanceledResult> RefreshingApiClient::cancelBroadcastsBatch(QString, QStringList ids) {
    // Cancelling and deleting in bulk take the same list but return different result types, so a
    // mixed-up member pointer is likely to fail at compile time here, unlike among the deleting
    // batches, which share one type.
    return call(QStringLiteral("cancelBroadcastsBatch"), &ApiClient::cancelBroadcastsBatch, ids);
}

QCoro::Task<BroadcastBatchDeletedResult> RefreshingApiClient::deleteBroadcastsBatch(QString, QStringList ids) {
    return call(QStringLiteral("deleteBroadcastsBatch"), &ApiClient::deleteBroadcastsBatch, ids);
}

QCoro::Task<BroadcastRecipientsListDto> RefreshingApiClient::listBroadcastRecipients(QString, QString id, int limit, int page, std::optional<QString> search) {
    return call(QStringLiteral("listBroadcastRecipients"), &ApiClient::listBroadcastRecipients, id, limit, page, search);
}

QCoro::Task<BroadcastBatchDeletedResult> RefreshingApiClient::purgeBroadcastRecipientsBatch(QString, QString id, QStringList userIds) {
    // The broadcast id is a single string and the users a list, so one request covers recipients
    // of one broadcast only.
    return call(QStringLiteral("purgeBroadcastRecipientsBatch"), &ApiClient::purgeBroadcastRecipientsBatch, id, userIds);
}

QCoro::Task<BroadcastReportPageDto> RefreshingApiClient::getBroadcastReport(QString, QString id, int limit, int page) {
    return call(QStringLiteral("getBroadcastReport"), &ApiClient::getBroadcastReport, id, limit, page);
}

QCoro::Task<BroadcastTemplateModel> RefreshingApiClient::createBroadcastTemplate(QString, BroadcastTemplateInput input) {
    return call(QStringLiteral("createBroadcastTemplate"), &ApiClient::createBroadcastTemplate, input);
}

QCoro::Task<BroadcastTemplateModel> RefreshingApiClient::getBroadcastTemplate(QString, QString id) {
    return call(QStringLiteral("getBroadcastTemplate"), &ApiClient::getBroadcastTemplate, id);
}

QCoro::Task<BroadcastTemplateModel> RefreshingApiClient::updateBroadcastTemplate(QString, QString id, BroadcastTemplateInput input) {
    // The input has the same type as for creation and is passed on whole; no merge with the stored
    // template happens at this level.
    return call(QStringLiteral("updateBroadcastTemplate"), &ApiClient::updateBroadcastTemplate, id, input);
}

QCoro::Task<BroadcastTemplatesListDto> RefreshingApiClient::listBroadcastTemplates(QString, int limit, int page) {
    // The page number is passed on untouched, so no shift between counting from 0 and counting
    // from 1 takes place here.
    return call(QStringLiteral("listBroadcastTemplates"), &ApiClient::listBroadcastTemplates, limit, page);
}

QCoro::Task<BroadcastBatchDeletedResult> RefreshingApiClient::deleteBroadcastTemplatesBatch(QString, QStringList ids) {
    return call(QStringLiteral("deleteBroadcastTemplatesBatch"), &ApiClient::deleteBroadcastTemplatesBatch, ids);
}
