/*
 * Lists the notification calls as one macro and expands it into an abstract client: the user's
 * inbox, push device registration, administration of inboxes, broadcasts and broadcast templates.
 * Each operation takes the token first and returns a QCoro task to be awaited. The list is the
 * single place where a signature is written, so any other expansion of it follows a change made
 * there. Deletions and purges of several kinds share BroadcastBatchDeletedResult, so that type
 * alone does not tell what was removed.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/notifications/broadcast_model.h"
#include "data/notifications/broadcast_recipients_list_dto.h"
#include "data/notifications/broadcast_report_page_dto.h"
#include "data/notifications/broadcast_template_model.h"
#include "data/notifications/broadcast_templates_list_dto.h"
#include "data/notifications/broadcasts_list_dto.h"
#include "data/notifications/notifications_list_dto.h"
#include "domain/notifications/broadcast_batch_canceled_result.h"
#include "domain/notifications/broadcast_batch_deleted_result.h"
#include "domain/notifications/broadcast_template_input.h"
#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/inbox_recipient_pair.h"
#include "domain/notifications/mark_notifications_read_batch_result.h"

#include <QList>
#include <QStringList>

#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of NotificationsService.
#define MORLAN_NOTIFICATIONS_API_OPERATIONS(OP) \
    OP(QCoro::Task<NotificationsListDto> listNotifications(QString token, QString language, int limit, \
                                                           bool onlyUnread, int page, \
                                                           std::optional<QString> platform, \
                                                           std::optional<QString> version)) \
    OP(QCoro::Task<qint64> getNotificationsUnreadCount(QString token, QString language, \
                                                       std::optional<QString> platform, \
                                                       std::optional<QString> version)) \
    OP(QCoro::Task<void> markNotificationRead(QString token, QString id)) \
    OP(QCoro::Task<MarkNotificationsReadBatchResult> markNotificationsReadBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<void> markAllNotificationsRead(QString token)) \
    OP(QCoro::Task<void> registerPushDevice(QString token, QString auth, QString endpoint, QString language, \
                                            QString p256dh, QString platform, QString userAgent, QString version)) \
    OP(QCoro::Task<void> unregisterPushDevice(QString token, QString endpoint)) \
    OP(QCoro::Task<NotificationsListDto> adminListNotifications(QString token, std::optional<QString> entityId, \
                                                                std::optional<QString> entityType, \
                                                                QString language, int limit, bool onlyUnread, \
                                                                int page, std::optional<QString> type, \
                                                                std::optional<QString> userId)) \
    OP(QCoro::Task<BroadcastBatchDeletedResult> adminPurgeRecipientsBatch(QString token, \
                                                                          QList<InboxRecipientPair> items)) \
    OP(QCoro::Task<BroadcastBatchDeletedResult> purgeIssueInboxBatch(QString token, QStringList issueIds, \
                                                                     QStringList userIds)) \
    OP(QCoro::Task<BroadcastModel> createBroadcast(QString token, CreateBroadcastInput input)) \
    OP(QCoro::Task<BroadcastsListDto> listBroadcasts(QString token, int limit, int page, \
                                                     std::optional<QString> status)) \
    OP(QCoro::Task<BroadcastModel> cancelBroadcast(QString token, QString id)) \
    OP(QCoro::Task<BroadcastBatchCanceledResult> cancelBroadcastsBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastsBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<BroadcastRecipientsListDto> listBroadcastRecipients(QString token, QString id, int limit, \
                                                                       int page, std::optional<QString> search)) \
    OP(QCoro::Task<BroadcastBatchDeletedResult> purgeBroadcastRecipientsBatch(QString token, QString id, \
                                                                              QStringList userIds)) \
    OP(QCoro::Task<BroadcastReportPageDto> getBroadcastReport(QString token, QString id, int limit, int page)) \
    OP(QCoro::Task<BroadcastTemplateModel> createBroadcastTemplate(QString token, BroadcastTemplateInput input)) \
    OP(QCoro::Task<BroadcastTemplateModel> getBroadcastTemplate(QString token, QString id)) \
    OP(QCoro::Task<BroadcastTemplateModel> updateBroadcastTemplate(QString token, QString id, \
                                                                   BroadcastTemplateInput input)) \
    OP(QCoro::Task<BroadcastTemplatesListDto> listBroadcastTemplates(QString token, int limit, int page)) \
    OP(QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastTemplatesBatch(QString token, QStringList ids))

// Two signatures are easy to call wrongly. listNotifications has the bool onlyUnread between limit
// and page, and int and bool convert silently: passing 20, 2, false in the hope of page 2 with
// everything gives a limit of 20, onlyUnread true and page 0. registerPushDevice takes seven
// strings after the token, in the order auth, endpoint, language, p256dh, platform, userAgent,
// version, and the compiler cannot catch a swap among them.
class NotificationsApiClient {
public:
    // Lets code that holds only this interface delete the concrete client correctly.
    virtual ~NotificationsApiClient() = default;

    // Each declaration has to reach the macro as one argument. The commas between parameters are
    // protected by the parentheses around them, but angle brackets give no such protection, so a
    // return type with two template arguments would be split unless the macro is variadic; an
    // alias for the type avoids that.
    MORLAN_NOTIFICATIONS_API_OPERATIONS(MORLAN_API_PURE)
};
