/*
 * Carries out the notification and broadcast operations as coroutines over the API client. An
 * operation takes the global token, adds the interface language for inbox queries and, for the
 * user's own inbox, the client's platform and version, then maps the reply or returns the client's
 * result as it is. findBroadcastRecipient stands apart: it pages through a report itself instead
 * of making one call. Exceptions from the client are not caught here and reach whoever awaits the
 * task.
 */
#include "data/notifications/notifications_repository_impl.h"

#include "core/config/app_config.h"
#include "core/storage/theme_customizer.h"
#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/notifications/notification_mappers.h"
#include "data/tokens/auth_token_manager.h"
#include "domain/notifications/broadcast_texts.h"


namespace {

// Together these bound a report search: 500 pages of 100 rows make 50,000 rows, after which it
// gives up.
constexpr int kReportPageSize = 100;
constexpr int kReportMaxPages = 500;

// Tells the client that there is no value, rather than handing it an empty one.
std::optional<QString> noneWhenEmpty(const QString &value) {
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

// `uiLanguage` may be empty; calling an empty std::function would throw, so a default is put in
// before any request. The function is kept rather than its result, so a language changed while the
// program runs counts from the next request.
NotificationsRepositoryImpl::NotificationsRepositoryImpl(std::shared_ptr<ApiClient> client,
                                                         std::shared_ptr<AuthTokenManager> tokens,
                                                         std::function<QString()> uiLanguage)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
    , _uiLanguageOf(std::move(uiLanguage))
{
    // The interface language the user chose, not the regional format of
    // the system: the two differ on an English interface with Russian
    // regional settings.
    if (!_uiLanguageOf)
        _uiLanguageOf = [] { return ThemeCustomizer::instance().language.code(); };
}

QString NotificationsRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QString NotificationsRepositoryImpl::_uiLanguage() const {
    return notificationQueryLanguage(_uiLanguageOf());
}

std::optional<QString> NotificationsRepositoryImpl::_clientPlatform() {
    return noneWhenEmpty(AppConfig::appNotificationPlatform());
}

std::optional<QString> NotificationsRepositoryImpl::_clientVersion() {
    return noneWhenEmpty(AppConfig::appNotificationVersion());
}

QCoro::Task<PaginatedNotifications> NotificationsRepositoryImpl::list(int limit, bool onlyUnread, int page) {
    co_return toDomain(co_await _client->listNotifications(_token(), _uiLanguage(), limit, onlyUnread, page,
                                                           _clientPlatform(), _clientVersion()));
}

// Sends the same language, platform and version as list; changing one without the other could make
// the counter and the list disagree.
QCoro::Task<qint64> NotificationsRepositoryImpl::unreadCount() {
    co_return co_await _client->getNotificationsUnreadCount(_token(), _uiLanguage(), _clientPlatform(),
                                                            _clientVersion());
}

QCoro::Task<void> NotificationsRepositoryImpl::markRead(QString id) {
    co_await _client->markNotificationRead(_token(), id);
}

QCoro::Task<MarkNotificationsReadBatchResult> NotificationsRepositoryImpl::markReadBatch(QStringList ids) {
    co_return co_await _client->markNotificationsReadBatch(_token(), ids);
}

QCoro::Task<void> NotificationsRepositoryImpl::markAllRead() {
    co_await _client->markAllNotificationsRead(_token());
}

QCoro::Task<void> NotificationsRepositoryImpl::registerPushDevice(QString auth, QString endpoint, QString language,
                                                                  QString p256dh, QString platform,
                                                                  QString userAgent, QString version) {
    // Trimmed first, so that " 1.2 " is sent as "1.2", and a version of blanks counts as missing
    // and gives way to the configured one.
    const QString trimmedVersion = version.trimmed();
    const QString sentVersion = trimmedVersion.isEmpty() ? AppConfig::appNotificationVersion() : trimmedVersion;
    // Both branches pass through notificationQueryLanguage, the first one inside _uiLanguage().
    const QString sentLanguage =
        language.trimmed().isEmpty() ? _uiLanguage() : notificationQueryLanguage(language);
    co_await _client->registerPushDevice(_token(), auth, endpoint, sentLanguage, p256dh, platform, userAgent,
                                         sentVersion);
}

QCoro::Task<void> NotificationsRepositoryImpl::unregisterPushDevice(QString endpoint) {
    co_await _client->unregisterPushDevice(_token(), endpoint);
}

// Unlike list, it does not send this client's own platform and version, since the inbox shown need
// not belong to the user of this client.
QCoro::Task<PaginatedNotifications> NotificationsRepositoryImpl::adminList(int limit, bool onlyUnread, int page,
                                                                           std::optional<QString> userId) {
    co_return toDomain(co_await _client->adminListNotifications(_token(), std::nullopt, std::nullopt, _uiLanguage(),
                                                                limit, onlyUnread, page, std::nullopt, userId));
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsRepositoryImpl::adminPurgeRecipients(
    QList<InboxRecipientPair> items) {
    co_return co_await _client->adminPurgeRecipientsBatch(_token(), items);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsRepositoryImpl::purgeIssueInbox(QStringList issueIds,
                                                                                      QStringList userIds) {
    co_return co_await _client->purgeIssueInboxBatch(_token(), issueIds, userIds);
}

QCoro::Task<NotificationBroadcast> NotificationsRepositoryImpl::createBroadcast(CreateBroadcastInput input) {
    co_return toDomain(co_await _client->createBroadcast(_token(), input));
}

QCoro::Task<PaginatedBroadcasts> NotificationsRepositoryImpl::listBroadcasts(int limit, int page,
                                                                             std::optional<QString> status) {
    co_return toDomain(co_await _client->listBroadcasts(_token(), limit, page, status));
}

QCoro::Task<NotificationBroadcast> NotificationsRepositoryImpl::cancelBroadcast(QString id) {
    co_return toDomain(co_await _client->cancelBroadcast(_token(), id));
}

// Returns the client's result directly, whereas cancelBroadcast gives back the broadcast mapped to
// its entity.
QCoro::Task<BroadcastBatchCanceledResult> NotificationsRepositoryImpl::cancelBroadcastsBatch(QStringList ids) {
    co_return co_await _client->cancelBroadcastsBatch(_token(), ids);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsRepositoryImpl::deleteBroadcastsBatch(QStringList ids) {
    co_return co_await _client->deleteBroadcastsBatch(_token(), ids);
}

QCoro::Task<PaginatedBroadcastRecipients> NotificationsRepositoryImpl::listBroadcastRecipients(
    QString id, int limit, int page, std::optional<QString> search) {
    co_return toDomain(co_await _client->listBroadcastRecipients(_token(), id, limit, page, search));
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsRepositoryImpl::purgeBroadcastRecipients(QString id,
                                                                                               QStringList userIds) {
    co_return co_await _client->purgeBroadcastRecipientsBatch(_token(), id, userIds);
}

// Searches a delivery report page by page for one user and ends at the first match; nullopt means
// that no match turned up within the page limit or that an id was blank. The task uses this object
// again after each wait, so the repository must outlive it.
QCoro::Task<std::optional<BroadcastReportRecipient>> NotificationsRepositoryImpl::findBroadcastRecipient(
    QString broadcastId, QString userId) {
    const QString wanted = userId.trimmed();
    if (wanted.isEmpty() || broadcastId.trimmed().isEmpty())
        co_return std::nullopt;
    // Pages count from 1, and each is fetched only when the earlier ones had no match; the token
    // is asked for anew per page, since a long search may outlast it.
    for (int page = 1; page <= kReportMaxPages; ++page) {
        const BroadcastReportPageDto report =
            co_await _client->getBroadcastReport(_token(), broadcastId, kReportPageSize, page);
        for (const BroadcastReportRecipient &row : report.recipients) {
            if (row.userId == wanted)
                co_return row;
        }
        // A page without recipients is taken as the end of the report.
        if (report.recipients.isEmpty())
            break;
        // With 3 pages announced, the loop stops after page 3 instead of asking for a fourth.
        if (report.totalPages > 0 && page >= report.totalPages)
            break;
        // Without a page count, a short page is taken as the last: 100 recipients lead to another
        // request, 40 do not.
        if (report.totalPages < 1 && report.recipients.size() < kReportPageSize)
            break;
    }
    co_return std::nullopt;
}

QCoro::Task<BroadcastTemplate> NotificationsRepositoryImpl::createBroadcastTemplate(BroadcastTemplateInput input) {
    co_return toDomain(co_await _client->createBroadcastTemplate(_token(), input));
}

QCoro::Task<BroadcastTemplate> NotificationsRepositoryImpl::getBroadcastTemplate(QString id) {
    co_return toDomain(co_await _client->getBroadcastTemplate(_token(), id));
}

QCoro::Task<BroadcastTemplate> NotificationsRepositoryImpl::updateBroadcastTemplate(QString id,
                                                                                    BroadcastTemplateInput input) {
    co_return toDomain(co_await _client->updateBroadcastTemplate(_token(), id, input));
}

QCoro::Task<PaginatedBroadcastTemplates> NotificationsRepositoryImpl::listBroadcastTemplates(int limit, int page) {
    co_return toDomain(co_await _client->listBroadcastTemplates(_token(), limit, page));
}

// The result type is the one used for deleting broadcasts and purging inboxes as well.
QCoro::Task<BroadcastBatchDeletedResult> NotificationsRepositoryImpl::deleteBroadcastTemplatesBatch(
    QStringList ids) {
    co_return co_await _client->deleteBroadcastTemplatesBatch(_token(), ids);
}
