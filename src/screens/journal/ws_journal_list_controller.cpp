#include "screens/journal/ws_journal_list_controller.h"

#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/account/user_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/journal/journal_messages.h"

#include <QPointer>

namespace {

std::optional<QString> searchOrNone(const QString& search)
{
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

void showFailure(const QString& key)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), key);
}

} // namespace

WsJournalListController::WsJournalListController(WsJournalListServices services, QObject* parent)
    : MyController(parent), _services(std::move(services))
{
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

bool WsJournalListController::mayManage() const
{
    if (_services.mayManage) {
        return _services.mayManage();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

bool WsJournalListController::checkManageRights()
{
    if (mayManage()) {
        return true;
    }
    JournalMessages::errorKey(TR_KEY("admin_journal_no_rights"));
    return false;
}

std::optional<StockJournalFull> WsJournalListController::findEntry(const QString& id) const
{
    for (const StockJournalFull& e : _entries) {
        if (e.id == id) {
            return e;
        }
    }
    return std::nullopt;
}

void WsJournalListController::resetPaging()
{
    page = 0;
    total = 0;
    totalPages = 0;
    _entries.clear();
}

void WsJournalListController::updateTable() { update({kTableView}); }
void WsJournalListController::updateTableAndToolbar() { update({kTableView, kToolbarView}); }

QCoro::Task<void> WsJournalListController::loadEntries()
{
    QPointer<WsJournalListController> self(this);
    _loading = true;
    resetPaging();
    updateTable();
    const quint64 generation = startListGeneration();
    try {
        const PaginatedJournalFull reply = co_await stocksApi().listJournalFull(1, searchOrNone(_search));
        if (!self) {
            co_return;
        }
        if (isCurrentListGeneration(generation)) {
            page = reply.page;
            total = reply.total;
            totalPages = reply.totalPages;
            _entries = reply.items;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.journal_list.failed"));
    }
    _loading = false;
    rowsChanged = true;
    updateTableAndToolbar();
}

QCoro::Task<WsJournalListController::ScrollPage> WsJournalListController::fetchPageForScroll(bool reset)
{
    QPointer<WsJournalListController> self(this);
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    const int before = reset ? 0 : page;
    const quint64 generation = reset ? startListGeneration() : listGeneration();
    const PaginatedJournalFull reply = co_await stocksApi().listJournalFull(before + 1, searchOrNone(_search));
    if (!self || !isCurrentListGeneration(generation)) {
        co_return ScrollPage{{}, true};
    }
    page = reply.page;
    total = reply.total;
    totalPages = reply.totalPages;
    if (before == 0) {
        _entries = reply.items;
    } else {
        _entries += reply.items;
    }
    update({kToolbarView});
    co_return ScrollPage{reply.items, page >= totalPages};
}

void WsJournalListController::resetSearchState(const QString& query)
{
    _search = query;
    resetPaging();
    startListGeneration();
}

void WsJournalListController::addSelected(const QString& id)
{
    if (!_selected.contains(id)) {
        _selected.insert(id);
        _selectedOrder.append(id);
    }
}

void WsJournalListController::setEntrySelected(const QString& id, bool selected)
{
    if (selected) {
        addSelected(id);
    } else {
        _selected.remove(id);
        _selectedOrder.removeAll(id);
    }
    updateTableAndToolbar();
}

QCoro::Task<void> WsJournalListController::selectAllFilteredAsync()
{
    if (_selectingAll) {
        co_return;
    }
    QPointer<WsJournalListController> self(this);
    _selectingAll = true;
    for (const StockJournalFull& e : _entries) {
        addSelected(e.id);
    }
    updateTableAndToolbar();
    const QString search = _search;
    try {
        QStringList ids;
        if (search.isEmpty()) {
            ids = co_await stocksApi().listJournalIDs();
        } else {
            // The id list knows no search: under a search, select exactly
            // what the search finds, page by page.
            for (int p = 1;; ++p) {
                const PaginatedJournalFull reply = co_await stocksApi().listJournalFull(p, search);
                if (!self) {
                    co_return;
                }
                for (const StockJournalFull& e : reply.items) {
                    ids << e.id;
                }
                if (reply.items.isEmpty() || p >= reply.totalPages) {
                    break;
                }
            }
        }
        if (!self) {
            co_return;
        }
        for (const QString& id : ids) {
            addSelected(id);
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.journal_list_ids.failed"));
    }
    _selectingAll = false;
    updateTableAndToolbar();
}

void WsJournalListController::deselectAllFiltered()
{
    _selected.clear();
    _selectedOrder.clear();
    updateTableAndToolbar();
}

QCoro::Task<bool> WsJournalListController::deleteEntry(QString id)
{
    if (_busyIds.contains(id) || !checkManageRights()) {
        co_return false;
    }
    QPointer<WsJournalListController> self(this);
    _busyIds.insert(id);
    updateTableAndToolbar();
    update({kDialogsView});
    try {
        co_await stocksApi().deleteJournalEntry(id);
        if (!self) {
            co_return false;
        }
        _busyIds.remove(id);
        _selected.remove(id);
        _selectedOrder.removeAll(id);
        reloadRequested = true;
        resetPaging();
        updateTableAndToolbar();
        update({kDialogsView});
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        _busyIds.remove(id);
        updateTableAndToolbar();
        update({kDialogsView});
        showFailure(ERR_KEY("root.journal_delete.failed"));
    }
    co_return false;
}

QCoro::Task<bool> WsJournalListController::deleteSelectedEntries()
{
    if (_selectedOrder.isEmpty() || _batchDeleting || !checkManageRights()) {
        co_return false;
    }
    QPointer<WsJournalListController> self(this);
    const QStringList ids = _selectedOrder;
    _batchDeleting = true;
    update({kDialogsView, kToolbarView});
    try {
        const MoveProductResult result = co_await stocksApi().deleteJournalBatch(ids);
        if (!self) {
            co_return false;
        }
        _batchDeleting = false;
        // Only the ids sent leave the selection: a row ticked while the
        // request ran stays ticked.
        for (const QString& id : ids) {
            _selected.remove(id);
            _selectedOrder.removeAll(id);
        }
        JournalMessages::info(TR_KEY("admin_journal_deleted"), result.count);
        JournalMessages::rowErrors(result.errors);
        reloadRequested = true;
        resetPaging();
        updateTableAndToolbar();
        update({kDialogsView});
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        _batchDeleting = false;
        updateTableAndToolbar();
        update({kDialogsView});
        showFailure(ERR_KEY("root.journal_delete_batch.failed"));
    }
    co_return false;
}

QCoro::Task<bool> WsJournalListController::stornoEntry(QString id, std::optional<QStringList> documentIds,
                                                       std::optional<QString> note)
{
    if (_busyIds.contains(id) || !checkManageRights()) {
        co_return false;
    }
    QPointer<WsJournalListController> self(this);
    _busyIds.insert(id);
    updateTableAndToolbar();
    try {
        const User user = co_await usersApi().getCurrentUser();
        if (!self) {
            co_return false;
        }
        co_await stocksApi().stornoJournalEntry(id, user.id, note, documentIds);
        if (!self) {
            co_return false;
        }
        _busyIds.remove(id);
        reloadRequested = true;
        resetPaging();
        updateTableAndToolbar();
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        _busyIds.remove(id);
        updateTableAndToolbar();
        showFailure(ERR_KEY("root.journal_storno.failed"));
    }
    co_return false;
}
