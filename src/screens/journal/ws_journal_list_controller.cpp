#include "screens/journal/ws_journal_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/messages/show_failure.h"
#include "domain/account/user_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/journal/journal_messages.h"

#include <QPointer>

namespace {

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
    setPageFetch([this](int page, int, QString search) { return fetchJournalPage(page, std::move(search)); },
                 ERR_KEY("root.journal_list.failed"));
    setSelectAllThroughService([this] { return stocksApi().listJournalIDs(); }, kPageSize,
                               ERR_KEY("root.journal_list_ids.failed"));
    // Reversing and deleting entries need manager rights or above.
    std::function<bool()> mayManage = _services.mayManage;
    if (!mayManage) {
        mayManage = [] {
            return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
        };
    }
    setRights(ListRights::writeWhen(std::move(mayManage), TR_KEY("admin_journal_no_rights")));
}

void WsJournalListController::onInit()
{
    stocksApi();
    usersApi();
    MyController::onInit();
}

WsStocksUseCases& WsJournalListController::stocksApi()
{
    if (!_services.stocks) {
        _services.stocks = getIt().getShared<WsStocksUseCases>();
    }
    return *_services.stocks;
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
    if (isBusy(id) || !rights().check(ListRights::Action::remove)) {
        co_return false;
    }
    QPointer<WsJournalListController> self(this);
    beginBusy(id);
    try {
        auto call = stocksApi().deleteJournalEntry(id);
        co_await std::move(call);
        if (!self) {
            co_return false;
        }
        setSelected(id, false);
        requestReload();
        endBusy(id);
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.journal_delete.failed"));
    }
    endBusy(id);
    co_return false;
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
                           JournalMessages::info(TR_KEY("admin_journal_deleted"), result.count);
                           JournalMessages::rowErrors(result.errors);
                       },
                       ERR_KEY("root.journal_delete_batch.failed"), afterBulkChanging([this] { requestReload(); }));
    co_return co_await std::move(run);
}

QCoro::Task<ListBulkResult> WsJournalListController::deleteBatch(QStringList ids)
{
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
    beginBusy(id);
    try {
        const User user = co_await usersApi().getCurrentUser();
        if (!self) {
            co_return false;
        }
        co_await stocksApi().stornoJournalEntry(id, user.id, note, documentIds);
        if (!self) {
            co_return false;
        }
        requestReload();
        endBusy(id);
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.journal_storno.failed"));
    }
    endBusy(id);
    co_return false;
}

#include "moc_ws_journal_list_controller.cpp"
