/*
 * Declares the asynchronous operations behind the user's inbox, push devices, the administrative
 * inbox, broadcasts and their templates. Listing calls take a page size and a page number and
 * answer with one page, so walking through several pages is up to the caller, except in
 * findBroadcastRecipient. Parameters are ordered alphabetically by name, which differs in places
 * from the order NotificationsUseCases offers.
 */
#pragma once

#include "domain/notifications/broadcast_batch_canceled_result.h"
#include "domain/notifications/broadcast_batch_deleted_result.h"
#include "domain/notifications/broadcast_report_recipient.h"
#include "domain/notifications/broadcast_template_input.h"
#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/inbox_recipient_pair.h"
#include "domain/notifications/mark_notifications_read_batch_result.h"
#include "domain/notifications/paginated_broadcast_recipients.h"
#include "domain/notifications/paginated_broadcast_templates.h"
#include "domain/notifications/paginated_broadcasts.h"
#include "domain/notifications/paginated_notifications.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The signed-in user's inbox and push devices; the administrative inbox,
// broadcasts and templates. Every operation carries the global token.
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;

    // `onlyUnread` sits between the two numbers. Since int and bool convert to each other, a call
    // with `page` and `onlyUnread` swapped can compile and ask for the wrong page.
    virtual QCoro::Task<PaginatedNotifications> list(int limit, bool onlyUnread, int page) = 0;
    virtual QCoro::Task<qint64> unreadCount() = 0;
    virtual QCoro::Task<void> markRead(QString id) = 0;
    virtual QCoro::Task<MarkNotificationsReadBatchResult> markReadBatch(QStringList ids) = 0;
    virtual QCoro::Task<void> markAllRead() = 0;
    // All seven arguments are strings, so the compiler cannot catch a wrong order; check each
    // position against the names when calling.
    virtual QCoro::Task<void> registerPushDevice(QString auth, QString endpoint, QString language, QString p256dh,
                                                 QString platform, QString userAgent, QString version) = 0;
    // The endpoint alone identifies the device to remove, so it must be the value used at
    // registration.
    virtual QCoro::Task<void> unregisterPushDevice(QString endpoint) = 0;
    // Takes the same leading arguments as list, plus an optional user to narrow the inbox to.
    virtual QCoro::Task<PaginatedNotifications> adminList(int limit, bool onlyUnread, int page,
                                                          std::optional<QString> userId) = 0;
    // Each item pairs a notification with a user, so one user's row can be named without naming
    // those of other recipients. The result type is shared with the broadcast and template
    // deletions below, so its count refers to whatever the call removes.
    virtual QCoro::Task<BroadcastBatchDeletedResult> adminPurgeRecipients(QList<InboxRecipientPair> items) = 0;
    virtual QCoro::Task<BroadcastBatchDeletedResult> purgeIssueInbox(QStringList issueIds, QStringList userIds) = 0;
    virtual QCoro::Task<NotificationBroadcast> createBroadcast(CreateBroadcastInput input) = 0;
    virtual QCoro::Task<PaginatedBroadcasts> listBroadcasts(int limit, int page, std::optional<QString> status) = 0;
    // Answers with the broadcast itself, whereas the batch form gives only a count and error
    // texts.
    virtual QCoro::Task<NotificationBroadcast> cancelBroadcast(QString id) = 0;
    virtual QCoro::Task<BroadcastBatchCanceledResult> cancelBroadcastsBatch(QStringList ids) = 0;
    virtual QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastsBatch(QStringList ids) = 0;
    virtual QCoro::Task<PaginatedBroadcastRecipients> listBroadcastRecipients(QString id, int limit, int page,
                                                                              std::optional<QString> search) = 0;
    virtual QCoro::Task<BroadcastBatchDeletedResult> purgeBroadcastRecipients(QString id, QStringList userIds) = 0;
    // The delivery-report row of one user, read page by page (at most 500
    // pages of 100); none when the report has no such row.
    virtual QCoro::Task<std::optional<BroadcastReportRecipient>> findBroadcastRecipient(QString broadcastId,
                                                                                        QString userId) = 0;
    virtual QCoro::Task<BroadcastTemplate> createBroadcastTemplate(BroadcastTemplateInput input) = 0;
    virtual QCoro::Task<BroadcastTemplate> getBroadcastTemplate(QString id) = 0;
    // The input has no id of its own, so the template to change is named by the separate `id`.
    virtual QCoro::Task<BroadcastTemplate> updateBroadcastTemplate(QString id, BroadcastTemplateInput input) = 0;
    virtual QCoro::Task<PaginatedBroadcastTemplates> listBroadcastTemplates(int limit, int page) = 0;
    virtual QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastTemplatesBatch(QStringList ids) = 0;
};
