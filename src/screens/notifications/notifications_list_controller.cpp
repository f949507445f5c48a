/*
 * Loads the user's notifications page by page, filters them locally and marks them read, keeping
 * the list in step with the shared inbox service. Fetched pages are first patched with the reads
 * the inbox already knows, then searched and filtered in memory. Marking tells the inbox first,
 * then the service, then changes the rows and refreshes the inbox. Three flags order the
 * overlapping work: _loadRunning marks a first-page load, _reloadPending remembers a reload put
 * off, and _inboxMuted stops inbox changes from starting reloads while a mark runs.
 */
#include "screens/notifications/notifications_list_controller.h"

#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "core/utils/detach_task.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QDateTime>
#include <QPointer>

// Works on a copy and stamps the unread rows that wasMarkedRead knows with the current local time,
// one moment for the whole pass. Size and order stay the same, which applyLocalReads() relies on
// to compare by index. `changed` may be null.
QList<AppNotification> applyLocallyReadNotifications(const QList<AppNotification> &items,
                                                     const std::function<bool(const QString &)> &wasMarkedRead,
                                                     bool *changed)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<AppNotification> out = items;
    bool any = false;
    for (AppNotification &n : out) {
        if (!n.readAt && wasMarkedRead(n.id)) {
            n = n.copyWith(now);
            any = true;
        }
    }
    if (changed)
        *changed = any;
    return any ? out : items;
}

// Expects `q` trimmed and in lower case, as notificationShown() passes it. Parts of words match,
// so "rea" finds both read and unread rows.
bool notificationStatusMatchesQuery(const AppNotification &notification, const QString &q)
{
    // The words of both languages and the status shown in the current one.
    auto anyContains = [&q](const QStringList &words) {
        for (const QString &w : words) {
            if (w.toLower().contains(q))
                return true;
        }
        return false;
    };
    const QString unreadShown = Translator::translate(TR_KEY("notifications_status_unread"));
    const QString readShown = Translator::translate(TR_KEY("notifications_status_read"));
    if (!notification.readAt) {
        // "unread" contains "read", so without this check a search for the whole word "read" would
        // also find unread rows; the Russian pair overlaps in the same way.
        if (q == QStringLiteral("прочитано") || q == QStringLiteral("read"))
            return false;
        return anyContains({QStringLiteral("не прочитано"), QStringLiteral("непрочитано"), QStringLiteral("unread"),
                            unreadShown});
    }
    // Refuses the unread words for a read row before the shown label is compared. The space in "не
    // " survives trimming when more text follows, as in "не про".
    if (q.contains(QStringLiteral("не ")) || q == QStringLiteral("unread") || q == QStringLiteral("непрочитано"))
        return false;
    return anyContains({QStringLiteral("прочитано"), QStringLiteral("read"), readShown});
}

QString notificationStatusLabel(const AppNotification &notification)
{
    return Translator::translate(notification.readAt ? TR_KEY("notifications_status_read")
                                                     : TR_KEY("notifications_status_unread"));
}

// The unread filter comes first and no query overrides it. A query of blanks trims to nothing and
// matches whatever passed that filter.
bool notificationShown(const AppNotification &notification, const QString &query, bool unreadOnly)
{
    if (unreadOnly && notification.readAt)
        return false;
    const QString q = query.trimmed().toLower();
    return q.isEmpty() || notification.title.toLower().contains(q) || notification.body.toLower().contains(q)
           || notification.recipientEmail.toLower().contains(q) || notificationStatusMatchesQuery(notification, q);
}

// Keeps the order of `items` and applies the same test as the controller's own local filter.
QList<AppNotification> filterNotificationItems(const QList<AppNotification> &items, const QString &query,
                                               bool unreadOnly)
{
    QList<AppNotification> out;
    for (const AppNotification &n : items) {
        if (notificationShown(n, query, unreadOnly))
            out.append(n);
    }
    return out;
}

namespace {

bool wasMarkedRead(const QString &id)
{
    return NotificationsInboxService::instance().wasMarkedRead(id);
}

} // namespace

NotificationsListController::NotificationsListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                         QObject *parent)
    : MyController(parent)
    , ListState(this, {tableView, toolbarView, {}}, kPageSize, [](const AppNotification &n) { return n.id; })
    , _useCases(std::move(useCases))
{
    // The page size and search given by the list are ignored: the search is matched locally, so it
    // reaches loaded rows alone.
    setPageFetch([this](int page, int, QString) { return fetchNotifications(page); }, QString());
    // Reads showUnreadOnly at each call, so a toggle needs no new filter.
    setLocalFilter([this](const AppNotification &n, const QString &search) {
        return notificationShown(n, search, showUnreadOnly);
    });
}

std::shared_ptr<NotificationsUseCases> NotificationsListController::useCases()
{
    if (!_useCases)
        _useCases = getIt().getShared<NotificationsUseCases>();
    return _useCases;
}

void NotificationsListController::onInit()
{
    MyController::onInit();
    // Restored before loadFirst(), because the page fetch passes this flag to the service.
    showUnreadOnly = LocalStorage::getListFilterBool(filterName);
    auto &inbox = NotificationsInboxService::instance();
    inbox.attachWatcher(true);
    // Offers the inbox the ids of the loaded unread rows, including those the local filter hides.
    // The callback captures this, so onClose() has to remove it.
    inbox.addUnreadHolder(this, [this] {
        QStringList ids;
        for (const AppNotification &n : rows()) {
            if (!n.readAt)
                ids.append(n.id);
        }
        return ids;
    });
    // The flag keeps a repeated call from connecting twice, which would handle each inbox change
    // twice.
    if (!isClosed() && !_inboxListening) {
        _inboxListening = true;
        _inboxConnection = connect(&inbox.revision, &ObservableBase::changed, this, [this] { onInboxRevision(); });
    }
    detachTask(loadFirst());
}

void NotificationsListController::onClose()
{
    if (_inboxListening) {
        disconnect(_inboxConnection);
        _inboxListening = false;
    }
    NotificationsInboxService::instance().detachWatcher(true);
    NotificationsInboxService::instance().removeUnreadHolder(this);
    MyController::onClose();
}

void NotificationsListController::onThemeChanged()
{
    MyController::onThemeChanged();
    updateAll();
}

void NotificationsListController::updateAll()
{
    rowsWereChanged();
    refreshAll();
}

// The epoch grows even when nothing was selected.
void NotificationsListController::clearWholeSelection()
{
    clearSelection();
    ++selectionEpoch;
}

// A page as the service sent it, with the rows the inbox has marked read
// since shown read.
QCoro::Task<ListFetch<AppNotification>> NotificationsListController::fetchNotifications(int page)
{
    // The local shared pointer keeps the use cases alive while the call is suspended, whatever
    // happens to the controller.
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto call = cases->list(kPageSize, page, showUnreadOnly);
    PaginatedNotifications result = co_await std::move(call);
    result.items = applyLocallyReadNotifications(result.items, wasMarkedRead);
    co_return listFetchOf(result);
}

// A silent load while another first-page load runs waits for it and runs
// once after it; the newest first-page load wins.
QCoro::Task<void> NotificationsListController::loadFirst(bool silent)
{
    // Several silent requests during one load collapse into a single reload: three of them set the
    // same flag, and finishLoad() starts one.
    if (silent && _loadRunning) {
        _reloadPending = true;
        co_return;
    }
    _loadRunning = true;
    // This load reads the first page anew, so a reload put off earlier is no longer needed.
    _reloadPending = false;
    QPointer<NotificationsListController> self(this);
    auto refresh = refreshFirstPage(silent);
    const quint64 generation = listGeneration(); // the one the refresh started
    co_await std::move(refresh);
    // A load that is not silent may overtake this one. If this is generation 5 and 6 has begun,
    // leave _loadRunning alone: it now belongs to 6, which clears it when done.
    if (!self || !isCurrentListGeneration(generation))
        co_return;
    _loadRunning = false;
    finishLoad();
}

// Starts the reload put off by loadFirst() or onInboxRevision(). Both loadFirst() and loadMore()
// end here, and if the other kind of load still runs, the flag stays set for its end.
void NotificationsListController::finishLoad()
{
    if (_reloadPending && !isClosed() && !isLoadingMore() && !_loadRunning) {
        _reloadPending = false;
        detachTask(loadFirst(true));
    }
}

QCoro::Task<void> NotificationsListController::loadMore()
{
    QPointer<NotificationsListController> self(this);
    auto more = ListState::loadMore();
    co_await std::move(more);
    if (self)
        finishLoad();
}

bool NotificationsListController::applyLocalReads()
{
    bool changed = false;
    // A copy of the rows, so replacing them below does not disturb the comparison.
    const QList<AppNotification> loaded = rows();
    const QList<AppNotification> patched = applyLocallyReadNotifications(loaded, wasMarkedRead, &changed);
    if (!changed)
        return false;
    for (qsizetype i = 0; i < patched.size(); ++i) {
        if (!loaded.at(i).readAt && patched.at(i).readAt)
            replaceRow(patched.at(i).id, patched.at(i));
    }
    return true;
}

// Known reads are patched in at once, even while muted. The reload is a separate step: skipped
// while a mark runs, put off while a page loads, otherwise started silently.
void NotificationsListController::onInboxRevision()
{
    if (isClosed())
        return;
    if (applyLocalReads())
        updateAll();
    if (_inboxMuted || isMarking())
        return;
    if (isLoading() || _loadRunning || isLoadingMore()) {
        _reloadPending = true;
        return;
    }
    detachTask(loadFirst(true));
}

void NotificationsListController::toggleShowUnreadOnly()
{
    if (anyBusy())
        return;
    // The flag changes before the load, since both the fetch and the local filter read it. Saving
    // it is not awaited, so storage does not delay the list.
    showUnreadOnly = !showUnreadOnly;
    detachTask(LocalStorage::setListFilterBool(filterName, showUnreadOnly));
    clearWholeSelection();
    detachTask(loadFirst());
}

// The selected rows the list shows (what the count says) that are unread.
QList<AppNotification> NotificationsListController::selectedUnread() const
{
    QList<AppNotification> out;
    for (const QString &id : bulkIds()) {
        // An id without a loaded row gives null and is skipped. Rows are copied out, so the result
        // outlives later changes to the list.
        const AppNotification *n = rowById(id);
        if (n && !n->readAt)
            out.append(*n);
    }
    return out;
}

QCoro::Task<void> NotificationsListController::markSelectedRead()
{
    if (anyBusy())
        co_return;
    QList<AppNotification> rows = selectedUnread();
    if (rows.isEmpty())
        co_return;
    co_await markMany(std::move(rows));
}

QCoro::Task<ListBulkResult> NotificationsListController::markBatch(QStringList ids)
{
    // The inbox learns of the reads before the service answers, so a page arriving meanwhile can
    // be patched by fetchNotifications(). `ids` is taken by value because the coroutine needs it
    // after suspending.
    auto &inbox = NotificationsInboxService::instance();
    for (const QString &id : ids)
        inbox.applyLocalRead(id);
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto call = cases->markReadBatch(ids);
    const MarkNotificationsReadBatchResult result = co_await std::move(call);
    co_return ListBulkResult{result.marked, result.errors};
}

// The rows marked read show read at once; then the inbox, and the first
// page again under a new selection.
QCoro::Task<void> NotificationsListController::afterMarked(QStringList ids)
{
    QPointer<NotificationsListController> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &id : ids)
        changeRow(id, [now](const AppNotification &n) { return n.copyWith(now); });
    // Still muted here, so inbox changes during the refresh start no reload of their own; the
    // silent load below does it once.
    co_await NotificationsInboxService::instance().refresh();
    if (!self)
        co_return;
    _inboxMuted = false;
    clearWholeSelection();
    co_await loadFirst(true);
}

// The rows are busy (and the inbox's changes ignored) until the list is
// loaded again; the service's row errors are shown as one error.
QCoro::Task<void> NotificationsListController::markMany(QList<AppNotification> rows)
{
    QStringList ids;
    for (const AppNotification &n : rows)
        ids.append(n.id);
    QPointer<NotificationsListController> self(this);
    // Set before the run starts, because markBatch() already touches the inbox.
    _inboxMuted = true;
    auto run = runBulkOn(
        ids, [this](QStringList sent) { return markBatch(std::move(sent)); },
        [](const ListBulkResult &result) {
            // Success shows no message; the rows turning read are the sign of it.
            if (!result.errors.isEmpty())
                AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        },
        QString(), [this, ids] { return afterMarked(ids); });
    co_await std::move(run);
    if (!self)
        co_return;
    // Also covers a run that ended before afterMarked() lifted the mute.
    _inboxMuted = false;
    updateAll();
}

QCoro::Task<void> NotificationsListController::markRead(QString id)
{
    // An unknown id or a row already read ends here, with no call to the service.
    const std::optional<AppNotification> row = findRow(id);
    if (!row || row->readAt)
        co_return;
    QPointer<NotificationsListController> self(this);
    // A failure reaches its user whatever became of the list, and nobody
    // once that sign-in has ended.
    const AppMessageScope said = SessionScope::signInMessages();
    auto &inbox = NotificationsInboxService::instance();
    _inboxMuted = true;
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        inbox.applyLocalRead(id);
        co_await cases->markRead(id);
        if (!self)
            co_return;
        const QDateTime now = QDateTime::currentDateTime();
        // The row turns read once the service has accepted the call; the refresh after it is
        // inside the same try, so its failure is reported too.
        changeRow(id, [now](const AppNotification &n) { return n.copyWith(now); });
        co_await inbox.refresh();
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        // Members are touched only while the controller exists; the message below needs just the
        // saved scope.
        if (self) {
            _inboxMuted = false;
            updateAll();
        }
        {
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showErrorFromException(e);
        }
        // Passed on after being shown, so a caller that awaits this task learns of the failure and
        // need not show it again.
        throw;
    }
    _inboxMuted = false;
    updateAll();
}

#include "moc_notifications_list_controller.cpp"
