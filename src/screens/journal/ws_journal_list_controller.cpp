/*
 * Fills the shared list state with what is particular to the journal: how a page is fetched, where
 * the ids for selecting all come from, who may write, and what deleting and reversing send.
 * Deletions run through the list state's runRowCall() and runBulk(), while stornoEntry() keeps the
 * busy mark itself because it awaits two calls in turn. After a successful deletion or reversal
 * the list is reloaded from the service, not edited in place.
 */
#include "screens/journal/ws_journal_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/service_locator.h"
#include "app/session/flow_binding.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/show_failure.h"
#include "domain/account/user_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/journal/journal_messages.h"

#include <QPointer>

namespace {

// An empty search is passed on as no value, not as an empty string.
std::optional<QString> searchOrNone(const QString& search)
{
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

} // namespace

WsJournalListController::WsJournalListController(WsJournalListServices services, QObject* parent)
    : MyController(parent)
    , ListState(this, {kTableView, kToolbarView, kDialogsView}, kPageSize,
                [](const StockJournalFull& e) { return e.id; })
    , _services(std::move(services))
{
    setWorkspaceList();
    // The page size handed in is ignored, since listJournalFull() is given only the page and the
    // search.
    setPageFetch([this](int page, int, QString search) { return fetchJournalPage(page, std::move(search)); },
                 ERR_KEY("root.journal_list.failed"));
    setSelectAllThroughService([this] { return stocksApi().listJournalIDs(); }, kPageSize,
                               ERR_KEY("root.journal_list_ids.failed"));
    // Reversing and deleting entries need manager rights or above.
    std::function<bool()> mayManage = _services.mayManage;
    // A check supplied by the caller wins; otherwise the session is asked whenever the function
    // runs, not once here.
    if (!mayManage) {
        mayManage = [] {
            return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
        };
    }
    setRights(ListRights::writeWhen(std::move(mayManage), TR_KEY("admin_journal_no_rights")));
}

void WsJournalListController::onInit()
{
    // Both are called only to fill _services before the base class initialises.
    stocksApi();
    usersApi();
    MyController::onInit();
}

WsStocksUseCases& WsJournalListController::stocksApi()
{
    return *stocksUseCases();
}

// Returns shared ownership, so that deleteEntry() and stornoEntry() can keep the service alive
// while their calls run.
std::shared_ptr<WsStocksUseCases> WsJournalListController::stocksUseCases()
{
    if (!_services.stocks) {
        _services.stocks = getIt().getShared<WsStocksUseCases>();
    }
    return _services.stocks;
}

UserUseCases& WsJournalListController::usersApi()
{
    if (!_services.users) {
        _services.users = getIt().getShared<UserUseCases>();
    }
    return *_services.users;
}

QCoro::Task<ListFetch<StockJournalFull>> WsJournalListController::fetchJournalPage(int page, QString search)
{
    auto call = stocksApi().listJournalFull(page, searchOrNone(search));
    const PaginatedJournalFull reply = co_await std::move(call);
    co_return listFetchOf(reply);
}

QCoro::Task<bool> WsJournalListController::deleteEntry(QString id)
{
    // A second request for a busy entry answers false and sends nothing.
    if (isBusy(id) || !rights().check(ListRights::Action::remove)) {
        co_return false;
    }
    // A failure is said to its user whatever becomes of the page.
    const std::shared_ptr<WsStocksUseCases> stocks = stocksUseCases();
    auto run = runRowCall(
        id, [stocks, id] { return stocks->deleteJournalEntry(id); },
        [this, id] {
            // The selection survives reloads, so the deleted id has to be taken out by hand.
            setSelected(id, false);
            requestReload();
        },
        {}, ERR_KEY("root.journal_delete.failed"));
    co_return co_await std::move(run);
}

// One batch over the selected entries the search shows; only the ids sent
// leave the selection, so a row ticked while the request ran stays ticked.
QCoro::Task<bool> WsJournalListController::deleteSelectedEntries()
{
    if (bulkIds().isEmpty() || isBulkRunning() || !rights().check(ListRights::Action::bulk)) {
        co_return false;
    }
    auto run = runBulk([this](QStringList ids) { return deleteBatch(std::move(ids)); },
                       [](const ListBulkResult& result) {
                           // A batch can succeed in part: 3 deletions and 2 errors give the count
                           // 3 as info and then the two error texts.
                           JournalMessages::info(TR_KEY("admin_journal_deleted"), result.count);
                           JournalMessages::rowErrors(result.errors);
                       },
                       ERR_KEY("root.journal_delete_batch.failed"), afterBulkChanging([this] { requestReload(); }));
    co_return co_await std::move(run);
}

QCoro::Task<ListBulkResult> WsJournalListController::deleteBatch(QStringList ids)
{
    // The ids are not moved into the call because the result below needs them again.
    auto call = stocksApi().deleteJournalBatch(ids);
    const MoveProductResult result = co_await std::move(call);
    co_return listDeleteResult(result.count, result.errors, ids);
}

QCoro::Task<bool> WsJournalListController::stornoEntry(QString id, std::optional<QStringList> documentIds,
                                                       std::optional<QString> note)
{
    if (isBusy(id) || !rights().check(ListRights::Action::edit)) {
        co_return false;
    }
    QPointer<WsJournalListController> self(this);
    // Two calls: the reversal is sent only while the workspace and the
    // session it was asked in hold, and what it says reaches its user
    // within them whatever becomes of the page.
    const FlowBinding binding = FlowBinding::current();
    const std::shared_ptr<WsStocksUseCases> stocks = stocksUseCases();
    // Called to make sure _services.users is set before the next line copies it.
    usersApi();
    const std::shared_ptr<UserUseCases> users = _services.users;
    // Marked before the first await, so a second call for this entry stops at the check above.
    beginBusy(id);
    bool ok = false;
    // Down to the test of self, only locals and parameters are used, since the controller may be
    // destroyed during either await.
    try {
        const User user = co_await users->getCurrentUser();
        // If the binding ended while the user was being fetched, the reversal is not sent and ok
        // stays false.
        if (!binding.holds()) {
            binding.reportStop(TR_KEY("ws_operation_not_sent_left_workspace"),
                               TR_KEY("ws_operation_not_sent_session_ended"));
        } else {
            co_await stocks->stornoJournalEntry(id, user.id, note, documentIds);
            ok = true;
        }
    } catch (...) {
        const AppMessageScopeGuard within(binding.messages());
        showFailure(ERR_KEY("root.journal_storno.failed"));
    }
    // Without the controller there is no list to reload or mark to clear, but the caller still
    // gets the true outcome.
    if (!self) {
        co_return ok;
    }
    if (ok) {
        requestReload();
    }
    // Reached after a failure too, as exceptions are caught above; otherwise the entry would stay
    // busy.
    endBusy(id);
    co_return ok;
}

#include "moc_ws_journal_list_controller.cpp"
