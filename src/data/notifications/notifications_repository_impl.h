/*
 * Declares the repository that stands between the domain's notification interface and the API
 * client. Each public method overrides the interface and returns a QCoro task, so callers await
 * the outcome instead of blocking on it. The instance shares ownership of the client and the token
 * manager and keeps a language callable. The private helpers give the token, language, platform
 * and version that accompany requests.
 */
#pragma once

#include "domain/notifications/notifications_repository.h"

#include <functional>
#include <memory>

// Names alone are enough here: std::shared_ptr can hold an incomplete type, so including this
// header does not pull in the client or token classes.
class ApiClient;
class AuthTokenManager;

// The inbox, push devices, administrative inbox, broadcasts and templates
// over "authorizedClient" with the global token. Inbox requests carry the
// interface language ("ru" or "en"), this client's notification platform
// and version.
class NotificationsRepositoryImpl : public NotificationsRepository {
public:
    // `uiLanguage` gives the language code of the interface; by default the
    // current interface language of ThemeCustomizer.
    NotificationsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                                std::function<QString()> uiLanguage = {});

    // `onlyUnread` sits between two ints and the types convert silently: list(20, 2, true)
    // compiles, but means onlyUnread = true and page = 1.
    QCoro::Task<PaginatedNotifications> list(int limit, bool onlyUnread, int page) override;
    QCoro::Task<qint64> unreadCount() override;
    QCoro::Task<void> markRead(QString id) override;
    QCoro::Task<MarkNotificationsReadBatchResult> markReadBatch(QStringList ids) override;
    QCoro::Task<void> markAllRead() override;
    // Seven adjacent QString parameters, in alphabetical order: a swapped pair still compiles, so
    // match arguments by name.
    QCoro::Task<void> registerPushDevice(QString auth, QString endpoint, QString language, QString p256dh,
                                         QString platform, QString userAgent, QString version) override;
    QCoro::Task<void> unregisterPushDevice(QString endpoint) override;
    QCoro::Task<PaginatedNotifications> adminList(int limit, bool onlyUnread, int page,
                                                  std::optional<QString> userId) override;
    QCoro::Task<BroadcastBatchDeletedResult> adminPurgeRecipients(QList<InboxRecipientPair> items) override;
    QCoro::Task<BroadcastBatchDeletedResult> purgeIssueInbox(QStringList issueIds, QStringList userIds) override;
    QCoro::Task<NotificationBroadcast> createBroadcast(CreateBroadcastInput input) override;
    QCoro::Task<PaginatedBroadcasts> listBroadcasts(int limit, int page, std::optional<QString> status) override;
    QCoro::Task<NotificationBroadcast> cancelBroadcast(QString id) override;
    QCoro::Task<BroadcastBatchCanceledResult> cancelBroadcastsBatch(QStringList ids) override;
    QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastsBatch(QStringList ids) override;
    QCoro::Task<PaginatedBroadcastRecipients> listBroadcastRecipients(QString id, int limit, int page,
                                                                      std::optional<QString> search) override;
    QCoro::Task<BroadcastBatchDeletedResult> purgeBroadcastRecipients(QString id, QStringList userIds) override;
    // The result can be none, so test it before dereferencing.
    QCoro::Task<std::optional<BroadcastReportRecipient>> findBroadcastRecipient(QString broadcastId,
                                                                                QString userId) override;
    QCoro::Task<BroadcastTemplate> createBroadcastTemplate(BroadcastTemplateInput input) override;
    QCoro::Task<BroadcastTemplate> getBroadcastTemplate(QString id) override;
    QCoro::Task<BroadcastTemplate> updateBroadcastTemplate(QString id, BroadcastTemplateInput input) override;
    QCoro::Task<PaginatedBroadcastTemplates> listBroadcastTemplates(int limit, int page) override;
    QCoro::Task<BroadcastBatchDeletedResult> deleteBroadcastTemplatesBatch(QStringList ids) override;

private:
    QString _token() const;
    QString _uiLanguage() const;
    // Static because platform and version belong to the running client, not to an instance; either
    // may be none.
    static std::optional<QString> _clientPlatform();
    static std::optional<QString> _clientVersion();

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
    // A callable rather than a stored string, so the language can be asked for when needed.
    // Calling an empty std::function throws std::bad_function_call, hence the fallback for the
    // default argument.
    std::function<QString()> _uiLanguageOf;
};
