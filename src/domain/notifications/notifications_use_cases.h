#pragma once

#include "domain/notifications/notifications_repository.h"

#include <memory>

// The inbox, push registration, administrative inbox, broadcasts and
// templates as the screens and session services use them.
class NotificationsUseCases {
public:
    explicit NotificationsUseCases(std::shared_ptr<NotificationsRepository> repository);

    QCoro::Task<PaginatedNotifications> list(int limit, int page, bool onlyUnread = false);
    QCoro::Task<qint64> unreadCount();
    QCoro::Task<void> markRead(QString id);
    QCoro::Task<MarkNotificationsReadBatchResult> markReadBatch(QStringList ids);
    QCoro::Task<void> markAllRead();
    QCoro::Task<void> registerPushDevice(QString endpoint, QString language, QString platform, QString version);
    QCoro::Task<void> unregisterPushDevice(QString endpoint);
    QCoro::Task<PaginatedNotifications> adminList(bool onlyUnread, int page, std::optional<QString> userId);
    QCoro::Task<BroadcastBatchDeletedResult> adminPurgeRecipients(QList<InboxRecipientPair> items);
    QCoro::Task<BroadcastBatchDeletedResult> purgeIssueInbox(QStringList issueIds, QStringList userIds);
    // Every unread notification of the user, read page by page (at most 20
    // pages of 100).
    QCoro::Task<QList<AppNotification>> listAllUnread();
    // One notification of the user by id, searched page by page (at most 20
    // pages of 100); none for a blank id, without a request.
    QCoro::Task<std::optional<AppNotification>> findById(QString id);
    QCoro::Task<PaginatedBroadcasts> listBroadcasts(int page, std::optional<QString> status);
    QCoro::Task<NotificationBroadcast> createBroadcast(CreateBroadcastInput input);
    QCoro::Task<NotificationBroadcast> cancelBroadcast(QString id);
    QCoro::Task<BroadcastBatchCanceledResult> cancelBroadcastsBatch(QStringList ids);
    QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastsBatch(QStringList ids);
    QCoro::Task<PaginatedBroadcastRecipients> listBroadcastRecipients(QString id, int limit, int page,
                                                                      std::optional<QString> search);
    QCoro::Task<BroadcastBatchDeletedResult> purgeBroadcastRecipients(QString id, QStringList userIds);
    QCoro::Task<std::optional<BroadcastReportRecipient>> findBroadcastRecipient(QString broadcastId, QString userId);
    QCoro::Task<BroadcastTemplate> createBroadcastTemplate(BroadcastTemplateInput input);
    QCoro::Task<BroadcastTemplate> getBroadcastTemplate(QString id);
    QCoro::Task<BroadcastTemplate> updateBroadcastTemplate(QString id, BroadcastTemplateInput input);
    QCoro::Task<PaginatedBroadcastTemplates> listBroadcastTemplates(int limit, int page);
    QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastTemplatesBatch(QStringList ids);

private:
    std::shared_ptr<NotificationsRepository> _repository;
};
