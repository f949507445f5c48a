/*
 * Loads one list of support issues page by page, filters it locally and runs batch actions on its
 * selected rows. onInit restores the status filter, connects the change signals and starts
 * loadFirst; pages come through fetchRows and fetch. A change signal ends in onIssuesChanged,
 * which reloads silently or leaves _reloadPending for the load under way to pick up. The batch
 * methods pass the ids of visible selected rows to runBulkAction, which reports the outcome and
 * refreshes what the action touched. Coroutines that use members after a wait hold a QPointer and
 * check it first, because the controller may be destroyed meanwhile.
 */
#include "screens/support/issue_list_controller.h"

#include "app/controller_registry.h"
#include "app/issue_labels.h"
#include "app/issues_list_sync.h"
#include "app/list/list_bulk_result.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "core/utils/detach_task.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"
#include "ui/kit/table/paged_list.h"

#include <QPointer>

#include <algorithm>

namespace {

QStringList idsOf(const QList<UserIssue> &issues)
{
    QStringList ids;
    for (const auto &i : issues)
        ids.append(i.id);
    return ids;
}

// The errors a batch call answers with.
template <typename Reply>
QCoro::Task<QStringList> batchErrors(QCoro::Task<Reply> call)
{
    const Reply reply = co_await std::move(call);
    co_return reply.errors;
}

// The errors of a delete less those of the rows that were gone already:
// they are what the delete was for.
template <typename Reply>
QCoro::Task<QStringList> deleteErrors(QCoro::Task<Reply> call, QStringList ids)
{
    const Reply reply = co_await std::move(call);
    // The count is passed as 0 because just the errors of the result are read here.
    co_return listDeleteResult(0, reply.errors, ids).errors;
}

} // namespace

// Serves both as the set of values allowed in the stored filter and as the measure of "everything
// chosen" in passesFilter, so a status added here affects both.
const QStringList &IssueListController::allStatuses()
{
    static const QStringList s{QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("resolved"),
                               QStringLiteral("withdrawn")};
    return s;
}

// The two modes store their filters under different names, so a choice made in one list leaves the
// other alone.
QString IssueListController::filterName(bool adminMode)
{
    return adminMode ? QStringLiteral("issues_admin_statuses") : QStringLiteral("issues_mine_statuses");
}

IssueListController::IssueListController(bool adminMode_, IssueCardServices services, QObject *parent)
    : MyController(parent)
    , ListState(this, {kTable, kToolbar, {}}, kPageSize, [](const UserIssue &i) { return i.id; })
    , adminMode(adminMode_)
    , statuses{QStringLiteral("open"), QStringLiteral("in_progress")}
    , _services(std::move(services))
{
    // The size and the third argument are ignored: fetch always asks for kPageSize rows and reads
    // the filter from statuses.
    setPageFetch([this](int pageNumber, int, QString) { return fetchRows(pageNumber); }, QString());
    setLocalFilter([this](const UserIssue &issue, const QString &search) { return passesFilter(issue, search); });
}

// The stored statuses must be in place before loadFirst, because fetch derives its request from
// them.
void IssueListController::onInit()
{
    MyController::onInit();
    const QSet<QString> allowed(allStatuses().begin(), allStatuses().end());
    statuses = LocalStorage::getListFilterSet(filterName(adminMode), allowed,
                                              {QStringLiteral("open"), QStringLiteral("in_progress")});
    rowsWereChanged();
    if (!isClosed()) {
        _syncConnection = connect(&IssuesListSync::instance().revision, &ObservableBase::changed, this,
                                  [this] { onIssuesChanged(); });
        if (_services.inboxWatcher) {
            // _watching remembers that the watcher was switched on, so that onClose switches it
            // off once and not without a matching start.
            _services.inboxWatcher(true);
            _watching = true;
        }
        // Both the callback and the revision it returns may be null; the list then follows
        // IssuesListSync alone.
        if (ObservableBase *rev = _services.inboxRevision ? _services.inboxRevision() : nullptr)
            _inboxConnection = connect(rev, &ObservableBase::changed, this, [this] { onIssuesChanged(); });
    }
    detachTask(loadFirst());
}

// Signals are cut before the base class closes, so no change starts a reload on a closing list.
// Coroutines still waiting are not cancelled; they see isClosed() or the lost pointer when they
// resume.
void IssueListController::onClose()
{
    disconnect(_syncConnection);
    disconnect(_inboxConnection);
    if (_watching && _services.inboxWatcher) {
        _services.inboxWatcher(false);
        _watching = false;
    }
    MyController::onClose();
}

void IssueListController::onThemeChanged()
{
    MyController::onThemeChanged();
    updateAll();
}

// Looks up each tag before removing it, so a list that was never opened is skipped.
void IssueListController::disposeCachedInstances()
{
    auto &registry = ControllerRegistry::instance();
    for (const QString &tag : {kAdminTag, kMineTag}) {
        if (registry.find<IssueListController>(tag))
            registry.remove<IssueListController>(tag);
    }
}

void IssueListController::updateAll()
{
    rowsWereChanged();
    update({kTable, kToolbar});
}

void IssueListController::updateTable()
{
    rowsWereChanged();
    update({kTable});
}

void IssueListController::updateTableFlags()
{
    update({kTable});
}

// A callback that is not set counts as no privilege, which leaves the administrative list empty
// and its reloads on change signals off.
bool IssueListController::privileged() const
{
    return _services.privileged && _services.privileged();
}

bool IssueListController::isRoot() const
{
    return _services.root && _services.root();
}

// Turns the status filter into a service call. One chosen status is sent along; with two or more
// the service is asked without a status and passesFilter hides the rest. With the default "open"
// and "in_progress", a page of 20 rows holding 6 resolved ones thus shows 14.
QCoro::Task<PaginatedIssues> IssueListController::fetch(int pageNumber)
{
    PaginatedIssues empty;
    empty.page = 1;
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    // No status chosen means nothing can match, so the answer is an empty page without a call to
    // the service.
    if (statuses.isEmpty() || !useCases)
        co_return empty;
    std::optional<QString> status;
    if (statuses.size() == 1)
        status = *statuses.begin();
    if (!adminMode)
        co_return co_await useCases->listMine(kPageSize, pageNumber, status);
    // An administrative list without the privilege gets an empty page, not an error.
    if (!privileged())
        co_return empty;
    co_return co_await useCases->listAll(kPageSize, pageNumber, status);
}

QCoro::Task<ListFetch<UserIssue>> IssueListController::fetchRows(int pageNumber)
{
    // The page may arrive after the list is gone, and the lines after the wait write to a member.
    QPointer<IssueListController> self(this);
    auto call = fetch(pageNumber);
    const PaginatedIssues result = co_await std::move(call);
    if (!self)
        co_return {}; // the list state drops it too
    // Kept before removed rows are taken out, because loadFirst hands these ids to ackGoneFrom.
    // The filtered rows could not show that the service still lists a removed issue.
    if (pageNumber == 1)
        _firstPageIds = idsOf(result.items);
    ListFetch<UserIssue> fetched = listFetchOf(result);
    // An answer may still contain an issue that was removed here while the request was under way;
    // without this step the row would come back.
    fetched.items = IssuesListSync::instance().withoutRemoved<UserIssue>(result.items,
                                                                         [](const UserIssue &i) { return i.id; });
    co_return fetched;
}

// Loads the first page, then the attention marks and, for the user's own issues, the badge count.
// A silent call leaves the loading flag and the page number alone and waits its turn if a load
// runs; a non-silent one starts at once and supersedes the running load through the list
// generation.
QCoro::Task<void> IssueListController::loadFirst(bool silent)
{
    if (silent && _loadRunning) {
        // Several silent requests during one load collapse into this single flag, so they cause
        // one further reload.
        _reloadPending = true;
        co_return;
    }
    QPointer<IssueListController> self(this);
    _loadRunning = true;
    _reloadPending = false;
    if (!silent) {
        _loading = true;
        page = 0;
        updateAll();
    }
    // The newest first-page load wins: its page starts a new generation.
    auto first = fetchPage(true);
    // Read after fetchPage was called: a QCoro task runs to its first suspension at once, so the
    // new generation already exists. Read earlier, the number would be the old one and this load
    // would take itself for superseded.
    const quint64 generation = listGeneration();
    bool pageCame = false;
    try {
        co_await std::move(first);
        // A list closed during the wait asks nothing more of the service.
        if (!self || isClosed())
            co_return;
        pageCame = true;
        // A newer load has taken over and owns the flags, so this one leaves without clearing
        // them.
        if (!isCurrentListGeneration(generation))
            co_return;
        rowsWereChanged();
        // A selected row the reload did not bring back, or one the filter
        // now hides, leaves the selection.
        dropHiddenFromSelection();
        IssuesListSync::instance().ackGoneFrom(_firstPageIds);
        QSet<QString> attention = co_await fetchAttention();
        if (!self || isClosed())
            co_return;
        _attention = attention;
        rowsWereChanged();
        // activeCount counts the user's own issues, so the administrative list does not refresh
        // it.
        if (!adminMode) {
            co_await refreshActiveCount();
            if (!self)
                co_return;
        }
    } catch (...) {
        // Checked before the message, so a failure says nothing once the list is destroyed.
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
        // A list that could not be loaded is no empty list: the table says
        // so and offers to load it again (the rows shown, if any, stay).
        if (!pageCame && !silent && isCurrentListGeneration(generation))
            firstPageFailed = true;
    }
    // The generation may also have moved on during the later waits. The load that is still current
    // clears the flags and starts the queued reload; an older one doing so would show the list as
    // idle too early.
    if (isCurrentListGeneration(generation)) {
        _loading = false;
        _loadRunning = false;
        updateAll();
        if (_reloadPending && !isClosed()) {
            _reloadPending = false;
            detachTask(loadFirst(true));
        }
    }
}

QCoro::Task<void> IssueListController::loadMore()
{
    // While a reload runs, the next page of the list shown is not the next
    // page of the list to come.
    if (_loading || isLoadingMore() || _loadRunning || !hasMorePages())
        co_return;
    QPointer<IssueListController> self(this);
    // Taken before the wait, to tell afterwards whether a first-page load replaced the list in the
    // meantime. In that case the marks are left to that load.
    const quint64 generation = listGeneration();
    auto more = ListState::loadMore(); // shows its own failure
    co_await std::move(more);
    if (!self)
        co_return;
    if (isCurrentListGeneration(generation)) {
        QSet<QString> attention = co_await fetchAttention();
        if (!self)
            co_return;
        // Marks moved on rows already listed: they are drawn again.
        if (attention != _attention) {
            _attention = attention;
            rowsWereChanged();
        }
    }
    updateTableFlags();
    // onIssuesChanged queues its reload while a further page loads, so this method has to start it
    // as loadFirst does.
    if (_reloadPending && !isClosed()) {
        _reloadPending = false;
        detachTask(loadFirst(true));
    }
}

// Answers with the marks known at the start when there is no notification service or the call
// fails, so an outage does not wipe them. After the wait it uses locals alone and needs no check
// of the list.
QCoro::Task<QSet<QString>> IssueListController::fetchAttention()
{
    QSet<QString> current = _attention;
    const bool admin = adminMode; // the list may be gone when the answer comes
    auto notifications = _services.notifications ? _services.notifications() : nullptr;
    if (!notifications)
        co_return current;
    try {
        const auto unread = co_await notifications->listAllUnread();
        co_return attentionIssueIds(admin, unread);
    } catch (...) {
        co_return current;
    }
}

// A missing service counts as 0, a failed call as no value; refreshActiveCount keeps the old badge
// for the latter.
QCoro::Task<std::optional<qint64>> IssueListController::totalFor(QString status)
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases)
        co_return 0;
    try {
        // One row on one page is enough, because the total is what is read.
        const PaginatedIssues r = co_await useCases->listMine(1, 1, status);
        co_return r.total;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> IssueListController::refreshActiveCount()
{
    QPointer<IssueListController> self(this);
    const std::optional<qint64> open = co_await totalFor(QStringLiteral("open"));
    if (!self || isClosed())
        co_return;
    const std::optional<qint64> inProgress = co_await totalFor(QStringLiteral("in_progress"));
    if (!self || isClosed())
        co_return;
    // The service could not be asked: the badge keeps the last count, an
    // outage is no "nothing open".
    if (!open || !inProgress)
        co_return;
    // Negative totals count as 0: totals of 3 and 2 give 5, and -1 and 4 give 4.
    activeCount.set(int(std::max<qint64>(*open, 0) + std::max<qint64>(*inProgress, 0)));
}

// Changes the filter, redraws the loaded rows under it, saves it and then reloads from the first
// page. The reload is needed because the request itself depends on the filter: going from "open"
// and "in_progress" to "open" alone changes it from no status to one.
QCoro::Task<void> IssueListController::toggleStatus(QString status)
{
    if (statuses.contains(status))
        statuses.remove(status);
    else
        statuses.insert(status);
    // The rows the filter now hides leave the selection at once: the count
    // and the actions never take a row the list does not show.
    dropHiddenFromSelection();
    rowsWereChanged();
    updateAll();
    QPointer<IssueListController> self(this);
    co_await LocalStorage::setListFilterSet(filterName(adminMode), statuses);
    if (!self)
        co_return;
    co_await loadFirst();
}

void IssueListController::setSearchQuery(const QString &text)
{
    resetSearchState(text);
    updateTable();
}

// A row must pass the status filter and then contain the search text in its number, summary,
// reporter address or status.
bool IssueListController::passesFilter(const UserIssue &i, const QString &search) const
{
    // With every known status chosen the status test is skipped, so a row whose status is not in
    // allStatuses() is shown too.
    const bool allChosen = std::all_of(allStatuses().begin(), allStatuses().end(),
                                       [this](const QString &s) { return statuses.contains(s); });
    if (!allChosen && !statuses.contains(i.status))
        return false;
    // Case and outer spaces do not matter, and a blank search matches everything. The status is
    // matched in its raw form: "progress" finds "in_progress", while "in progress" with a space
    // does not.
    const QString q = search.trimmed().toLower();
    return q.isEmpty() || i.shortNumber().toLower().contains(q) || i.summary.toLower().contains(q)
           || i.reporterEmail.toLower().contains(q) || i.status.toLower().contains(q);
}

bool IssueListController::hasAttention(const QString &id) const
{
    // An id that is not among the loaded rows has no attention, even if _attention contains it.
    const auto row = findById(id);
    return row && issueShowsAttention(*row, _attention);
}

// The table shows the rows' checks: every change of the selection is a
// whole change of its rows.
void IssueListController::setSelected(const QString &id, bool selected)
{
    ListState::setSelected(id, selected);
    updateAll();
}

void IssueListController::selectAllFiltered()
{
    ListState::selectAllFiltered();
    updateAll();
}

void IssueListController::deselectAllFiltered()
{
    ListState::deselectAllFiltered();
    updateAll();
}

// Bulk actions act on the selected rows the user can see: a selected row
// that the status filter or the search now hides is not sent.
QList<UserIssue> IssueListController::selectedActive() const
{
    QList<UserIssue> out;
    for (const auto &i : filteredItems()) {
        if (isSelected(i.id) && i.isActive())
            out.append(i);
    }
    return out;
}

QList<UserIssue> IssueListController::selectedResolved() const
{
    QList<UserIssue> out;
    for (const auto &i : filteredItems()) {
        if (isSelected(i.id) && i.status == QLatin1String("resolved"))
            out.append(i);
    }
    return out;
}

bool IssueListController::canBulkResolve() const
{
    return adminMode && idle() && !selectedActive().isEmpty();
}

bool IssueListController::canBulkReopen() const
{
    return adminMode && isRoot() && idle() && !selectedResolved().isEmpty();
}

// Takes selected rows of whatever status, unlike resolving and reopening, which need active or
// resolved ones.
bool IssueListController::canBulkPurgeInbox() const
{
    return adminMode && isRoot() && idle() && !filteredSelected().isEmpty();
}

bool IssueListController::canBulkDelete() const
{
    return canBulkPurgeInbox();
}

// Raises selectionEpoch, which toggling rows or dropping hidden ones in this class does not, so a
// reader of it can notice a whole clearing.
void IssueListController::clearWholeSelection()
{
    clearSelection();
    ++selectionEpoch;
    rowsWereChanged();
}

// Common path of the batch actions: marks the list busy, awaits the request, shows the errors or
// the event, then refreshes what the kind calls for. It returns true when no errors came back.
// Errors do not stop the refresh: if a resolve of 5 issues answers with 2 errors, both are shown,
// the selection is cleared, the list reloads and the result is false.
QCoro::Task<bool> IssueListController::runBulkAction(Bulk kind, QStringList ids,
                                                     std::function<QCoro::Task<QStringList>()> request, QString event)
{
    if (ids.isEmpty())
        co_return false;
    QPointer<IssueListController> self(this);
    // What the action says reaches its user whatever became of the list,
    // and nobody once that sign-in has ended.
    const AppMessageScope said = SessionScope::signInMessages();
    // While set, onIssuesChanged ignores change signals, because these actions reload the list
    // themselves. A purge does not reload, so signals stay in effect during it.
    _bulkRunning = kind != Bulk::purge;
    beginListBusy();
    updateAll();
    bool ok = false;
    try {
        const QStringList errors = co_await request();
        {
            const AppMessageScopeGuard within(said);
            if (!errors.isEmpty())
                AppTooltipNotifier::instance().showErrorText(errors.join(QLatin1Char('\n')));
            else
                AppTooltipNotifier::instance().showEvent(event);
        }
        // Without the list there are no flags to reset, but the caller still learns how the
        // request ended.
        if (!self)
            co_return errors.isEmpty();
        switch (kind) {
        case Bulk::resolve:
            clearWholeSelection();
            // idle() does not look at silent loads, so one may be running here; this call then
            // queues another and returns at once.
            co_await loadFirst(true);
            if (!self)
                co_return errors.isEmpty();
            // Sent while _bulkRunning is still set, so this list does not answer its own signal
            // with a second reload.
            IssuesListSync::instance().notifyChanged();
            break;
        case Bulk::comment:
            // Unlike the other reloading actions, a comment keeps the selection, so the same
            // issues can be acted on again.
            co_await loadFirst(true);
            if (!self)
                co_return errors.isEmpty();
            IssuesListSync::instance().notifyChanged();
            break;
        case Bulk::unresolve:
        case Bulk::remove:
            clearWholeSelection();
            if (_services.refreshInbox) {
                // Copied to a local so that the callback outlives the wait even if the controller
                // and its _services are destroyed.
                auto refresh = _services.refreshInbox;
                co_await refresh();
            }
            if (!self)
                co_return errors.isEmpty();
            co_await loadFirst(true);
            if (!self)
                co_return errors.isEmpty();
            IssuesListSync::instance().notifyChanged();
            break;
        case Bulk::purge:
            if (_services.refreshInbox) {
                auto refresh = _services.refreshInbox;
                co_await refresh();
            }
            if (!self)
                co_return errors.isEmpty();
            break;
        }
        ok = errors.isEmpty();
    } catch (...) {
        {
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception());
        }
        if (!self)
            co_return false;
        ok = false;
    }
    // Reached after success and failure alike while the list exists, so an exception does not
    // leave it busy.
    _bulkRunning = false;
    endListBusy();
    updateAll();
    co_return ok;
}

QCoro::Task<bool> IssueListController::resolveSelected(QList<IssueAttachment> attachments, std::optional<QString> note)
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!canBulkResolve() || !useCases)
        co_return false;
    // The ids are fixed before the request starts; later changes of the selection or the filter do
    // not alter what is sent.
    const QStringList ids = idsOf(selectedActive());
    // Named first: a capturing lambda inside a co_await expression is
    // destroyed twice by GCC 12.
    std::function<QCoro::Task<QStringList>()> request = [useCases, ids, attachments, note] {
        return batchErrors(useCases->resolveBatch(attachments, ids, note));
    };
    const QString event = EVENT_KEY("issues.resolved_batch");
    const bool ok = co_await runBulkAction(Bulk::resolve, ids, request, event);
    co_return ok;
}

QCoro::Task<bool> IssueListController::commentSelected(QString body, QList<IssueAttachment> attachments)
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    // Needs text or at least one attachment. Trimming serves this test alone; the body is sent as
    // typed. The rows are chosen as for resolving, hence the same condition.
    if (!canBulkResolve() || !useCases || (body.trimmed().isEmpty() && attachments.isEmpty()))
        co_return false;
    const QStringList ids = idsOf(selectedActive());
    // Named first: a capturing lambda inside a co_await expression is
    // destroyed twice by GCC 12.
    std::function<QCoro::Task<QStringList>()> request = [useCases, ids, attachments, body] {
        return batchErrors(useCases->addCommentsBatch(body, attachments, ids));
    };
    const QString event = EVENT_KEY("issues.commented_batch");
    const bool ok = co_await runBulkAction(Bulk::comment, ids, request, event);
    co_return ok;
}

QCoro::Task<bool> IssueListController::unresolveSelected()
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!canBulkReopen() || !useCases)
        co_return false;
    const QStringList ids = idsOf(selectedResolved());
    // Named first: a capturing lambda inside a co_await expression is
    // destroyed twice by GCC 12.
    std::function<QCoro::Task<QStringList>()> request = [useCases, ids] {
        return batchErrors(useCases->unresolveBatch(ids));
    };
    const QString event = EVENT_KEY("issues.reopened_batch");
    const bool ok = co_await runBulkAction(Bulk::unresolve, ids, request, event);
    co_return ok;
}

QCoro::Task<bool> IssueListController::purgeInboxSelected(QStringList userIds)
{
    auto notifications = _services.notifications ? _services.notifications() : nullptr;
    if (!canBulkPurgeInbox() || userIds.isEmpty() || !notifications)
        co_return false;
    const QStringList ids = idsOf(filteredSelected());
    // Named first: a capturing lambda inside a co_await expression is
    // destroyed twice by GCC 12.
    std::function<QCoro::Task<QStringList>()> request = [notifications, ids, userIds] {
        return batchErrors(notifications->purgeIssueInbox(ids, userIds));
    };
    const QString event = EVENT_KEY("issues.inbox_purged");
    const bool ok = co_await runBulkAction(Bulk::purge, ids, request, event);
    co_return ok;
}

QCoro::Task<bool> IssueListController::deleteSelected()
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!canBulkDelete() || !useCases)
        co_return false;
    const QStringList ids = idsOf(filteredSelected());
    // Named first: a capturing lambda inside a co_await expression is
    // destroyed twice by GCC 12.
    std::function<QCoro::Task<QStringList>()> request = [useCases, ids] {
        // Issues that were already gone are not reported as errors, so a delete that met no other
        // trouble counts as a success.
        return deleteErrors(useCases->deleteBatch(ids), ids);
    };
    const QString event = EVENT_KEY("issues.deleted_batch");
    const bool ok = co_await runBulkAction(Bulk::remove, ids, request, event);
    co_return ok;
}

QList<UserIssue> IssueListController::filteredSelected() const
{
    QList<UserIssue> out;
    for (const auto &i : filteredItems()) {
        if (isSelected(i.id))
            out.append(i);
    }
    return out;
}

// A list without the needed privilege ignores the signal. Otherwise removed rows go at once,
// without waiting for the service, and a silent reload follows now or after the load under way.
void IssueListController::onIssuesChanged()
{
    if (isClosed() || _bulkRunning)
        return;
    if (adminMode && !privileged())
        return;
    applyLocalRemovals();
    if (_loading || _loadRunning || isLoadingMore())
        _reloadPending = true;
    else
        detachTask(loadFirst(true));
}

void IssueListController::applyLocalRemovals()
{
    const auto &removed = IssuesListSync::instance().removedIds();
    if (removed.isEmpty())
        return;
    bool dropped = false;
    // Walks a copy, because removeRow changes the rows during the loop.
    for (const auto &i : QList<UserIssue>(rows())) {
        if (removed.contains(i.id)) {
            removeRow(i.id); // the total and the selection too
            dropped = true;
        }
    }
    if (dropped)
        updateAll();
}

#include "moc_issue_list_controller.cpp"
