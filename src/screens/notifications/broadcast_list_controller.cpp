/*
 * Keeps a paged list of broadcasts in step with a status filter and turns user actions into
 * service calls. The status set narrows the rows twice: fetchBroadcasts() asks the service for one
 * status or for no particular one, and passesFilters() then drops loaded rows locally. Bulk
 * actions take their ids from visibleSelectedIds() and go through runNoticeBulk(), while single
 * actions hand runListCall() a call, a notice and a reload. Methods that call the service first
 * copy its shared pointer into a local, so it stays alive while they are suspended.
 */
#include "screens/notifications/broadcast_list_controller.h"

#include "app/acl_role_bits.h"
#include "app/broadcast_labels.h"
#include "app/list/list_bulk_result.h"
#include "app/notifications_inbox_service.h"
#include "app/session/auth_service.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "core/utils/without_result.h"
#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QPointer>

#include <algorithm>

namespace {

// Both parameters are taken by value so that the coroutine frame owns them across the await;
// references could dangle once the calling lambda has returned.
QCoro::Task<ListBulkResult> cancelBatch(std::shared_ptr<NotificationsUseCases> cases, QStringList ids)
{
    auto call = cases->cancelBroadcastsBatch(std::move(ids));
    const BroadcastBatchCanceledResult result = co_await std::move(call);
    co_return ListBulkResult{result.canceled, result.errors};
}

QCoro::Task<ListBulkResult> deleteBatch(std::shared_ptr<NotificationsUseCases> cases, QStringList ids)
{
    // The ids are not moved here as in cancelBatch(), because listDeleteResult() needs the
    // requested ids again after the await.
    auto call = cases->deleteBroadcastsBatch(ids);
    const BroadcastBatchDeletedResult result = co_await std::move(call);
    co_return listDeleteResult(result.deleted, result.errors, ids);
}

} // namespace

const QStringList &BroadcastListController::allStatuses()
{
    static const QStringList all{QStringLiteral("pending"), QStringLiteral("sent"), QStringLiteral("canceled")};
    return all;
}

BroadcastListController::BroadcastListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                 std::function<bool()> isRoot, QObject *parent)
    : NoticeListController(std::move(useCases), tableView, toolbarView,
                           [](const NotificationBroadcast &b) { return b.id; }, parent)
    , _isRoot(std::move(isRoot))
{
    setNoticePageFetch([this](int page) { return fetchBroadcasts(page); });
    setLocalFilter([this](const NotificationBroadcast &b, const QString &search) { return passesFilters(b, search); });
}

void BroadcastListController::restoreFilters()
{
    const QStringList all = allStatuses();
    statuses = LocalStorage::getListFilterSet(filterName, QSet<QString>(all.begin(), all.end()),
                                              {QStringLiteral("pending")});
}

bool BroadcastListController::isRoot() const
{
    return _isRoot ? _isRoot() : AuthService::instance().hasPermissionSync(AclRoleBits::root());
}

// The service call takes at most one status, so only a set of exactly one is sent. {pending} gives
// "pending"; {pending, sent} gives no value, and passesFilters() removes the canceled rows after
// loading.
std::optional<QString> BroadcastListController::apiStatus() const
{
    if (statuses.size() == 1)
        return *statuses.begin();
    return std::nullopt;
}

bool BroadcastListController::passesFilters(const NotificationBroadcast &b, const QString &search) const
{
    // With all three known statuses chosen the status test is skipped, so a row with some other
    // status still shows. With two chosen, such a row is hidden.
    const bool all = std::all_of(allStatuses().begin(), allStatuses().end(),
                                 [this](const QString &s) { return statuses.contains(s); });
    if (!all && !statuses.contains(b.status))
        return false;
    // The search also gets the creator's email, the status and target labels, the platforms and
    // the version, so a row can match on more than its title and body.
    const QString base = b.createdByEmail + QLatin1Char(' ') + broadcastStatusLabel(b.status) + QLatin1Char(' ')
                         + broadcastTargetLabel(b.target);
    return broadcastMatchesQuery(QString(), broadcastAudienceExtra(base, b.platforms, b.version), b.title, b.body,
                                 search);
}

// Starts from filteredItems() and not from the selection, which is what leaves hidden rows out.
// With A pending, B sent and C pending shown, and A and B selected, the result is [A] for
// pendingOnly and [A, B] otherwise.
QStringList BroadcastListController::visibleSelectedIds(bool pendingOnly) const
{
    QStringList out;
    for (const NotificationBroadcast &b : filteredItems()) {
        if (isSelected(b.id) && (!pendingOnly || b.isPending()))
            out.append(b.id);
    }
    return out;
}

// One pending row among the selected is enough, as cancelSelected() sends only the pending ones.
// Unlike canDeleteSelected(), this does not ask for root.
bool BroadcastListController::canCancelSelected() const
{
    return !anyBusy() && !visibleSelectedIds(true).isEmpty();
}

bool BroadcastListController::canDeleteSelected() const
{
    return isRoot() && !anyBusy() && !visibleSelectedIds(false).isEmpty();
}

// No status chosen: nothing to ask for, and an empty list.
QCoro::Task<ListFetch<NotificationBroadcast>> BroadcastListController::fetchBroadcasts(int page)
{
    // This must come before the call: an empty set makes apiStatus() return no value, which would
    // ask for broadcasts of no particular status instead of none.
    if (statuses.isEmpty())
        co_return ListFetch<NotificationBroadcast>{{}, 1, 0, 0};
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto call = cases->listBroadcasts(page, apiStatus());
    const PaginatedBroadcasts result = co_await std::move(call);
    co_return listFetchOf(result);
}

QCoro::Task<void> BroadcastListController::toggleStatus(QString status)
{
    // A toggle while the list is busy is dropped, not queued, so the filter does not change under
    // a running call.
    if (anyBusy())
        co_return;
    if (statuses.contains(status))
        statuses.remove(status);
    else
        statuses.insert(status);
    // The controller may be destroyed while the filter is being stored, so no member may be
    // touched after the await until this guard is checked.
    QPointer<BroadcastListController> self(this);
    co_await LocalStorage::setListFilterSet(filterName, statuses);
    if (!self)
        co_return;
    // The selection belongs to the rows of the old filter, so it is emptied before the first page
    // is loaded under the new one.
    clearWholeSelection();
    co_await loadFirst();
}

QCoro::Task<void> BroadcastListController::cancelSelected()
{
    if (!canCancelSelected())
        co_return;
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runNoticeBulk(
        visibleSelectedIds(true),
        [cases](QStringList ids) -> QCoro::Task<ListBulkResult> {
            return cancelBatch(cases, std::move(ids));
        },
        EVENT_KEY("notifications.broadcast_canceled"), false);
    co_await std::move(run);
}

QCoro::Task<void> BroadcastListController::deleteSelected()
{
    // Only rows the user sees: a selected row the search or the status
    // filter hides is not deleted unseen.
    if (!canDeleteSelected())
        co_return;
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runNoticeBulk(
        visibleSelectedIds(false),
        [cases](QStringList ids) -> QCoro::Task<ListBulkResult> {
            return deleteBatch(cases, std::move(ids));
        },
        EVENT_KEY("notifications.broadcast_deleted"), true);
    co_await std::move(run);
}

QCoro::Task<bool> BroadcastListController::cancelBroadcast(QString id)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    // The lambdas hold the id and the service by value, so they do not depend on this function's
    // locals.
    auto run = runListCall(
        [cases, id] { return withoutResult(cases->cancelBroadcast(id)); },
        [] { AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_canceled")); },
        [this, id]() -> QCoro::Task<void> {
            // Takes only this id out of the selection, where createBroadcast() clears all of it.
            // The lambda is no coroutine itself: it runs this line at once and returns the task of
            // loadFirst().
            setSelected(id, false);
            return loadFirst(true);
        });
    co_return co_await std::move(run);
}

// Compares in lower case, so the two phrases must be written in lower case here to match. "User 7
// Is Not A Recipient" gives false; "timeout" and an empty text give true.
bool BroadcastListController::isPurgeFatalError(const QString &text)
{
    const QString t = text.toLower();
    return !t.contains(QStringLiteral("is not a recipient")) && !t.contains(QStringLiteral("has no matching issue inbox"));
}

QCoro::Task<bool> BroadcastListController::purgeRecipients(QString broadcastId, QStringList userIds)
{
    if (!isRoot() || userIds.isEmpty())
        co_return false;
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    // Errors about users who hold no copy do not fail the purge.
    auto fatal = std::make_shared<QStringList>();
    // The shared list carries the outcome between the steps: the call fills it, the notice reads
    // it, and the return value depends on it.
    auto run = runListCall(
        [cases, broadcastId, userIds, fatal] {
            // The task and the list are passed as parameters, not captured: this temporary lambda
            // is gone once the statement ends, while parameters live on in the coroutine frame.
            return [](QCoro::Task<BroadcastBatchDeletedResult> call,
                      std::shared_ptr<QStringList> fatal) -> QCoro::Task<void> {
                const BroadcastBatchDeletedResult result = co_await std::move(call);
                for (const QString &e : result.errors) {
                    if (isPurgeFatalError(e))
                        fatal->append(e);
                }
            }(cases->purgeBroadcastRecipients(broadcastId, userIds), fatal);
        },
        [fatal] {
            // Errors listed in the result throw nothing, so this notice step has to tell a purge
            // with fatal errors from a clean one.
            if (!fatal->isEmpty())
                AppTooltipNotifier::instance().showErrorText(fatal->join(QLatin1Char('\n')));
            else
                AppTooltipNotifier::instance().showEvent(EVENT_KEY("issues.inbox_purged"));
        },
        [this]() -> QCoro::Task<void> { return refreshAfterChange(true); });
    const bool done = co_await std::move(run);
    // A finished call is not enough. If the only error is "is not a recipient" the answer is true;
    // with "timeout" beside it, false.
    co_return done && fatal->isEmpty();
}

QCoro::Task<bool> BroadcastListController::createBroadcast(CreateBroadcastInput input)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runListCall(
        [cases, input = std::move(input)] { return withoutResult(cases->createBroadcast(input)); },
        [] { AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.broadcast_created")); },
        [this]() -> QCoro::Task<void> {
            clearWholeSelection();
            return loadFirst();
        });
    co_return co_await std::move(run);
}

QCoro::Task<QList<BroadcastTemplate>> BroadcastListController::loadTemplatesForPicker()
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    // The page size comes first and the page number second, while listBroadcasts() starts with the
    // page.
    PaginatedBroadcastTemplates page = co_await cases->listBroadcastTemplates(100, 1);
    QList<BroadcastTemplate> items = page.items;
    co_return items;
}

// Awaits the service directly, without runListCall(), so an exception leaves through the task and
// no notice is shown here.
QCoro::Task<BroadcastTemplate> BroadcastListController::loadTemplate(QString id)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    BroadcastTemplate t = co_await cases->getBroadcastTemplate(id);
    co_return t;
}

#include "moc_broadcast_list_controller.cpp"
