/*
 * Keeps the loaded rows, paging, selection and busy marks of the workspace's unit sets, and runs
 * the service calls that change them. Reads go through a list generation: a newer load or search
 * starts another one, and a reply that belongs to an older one is not put into the rows. Writes
 * check the member's rights first, mark the unit busy, await the service, then either patch the
 * loaded rows or ask for a reload. The coroutines that touch members after an await hold a
 * QPointer to the controller and leave if it has been destroyed. Views learn of changes by the ids
 * passed to update().
 */
#include "screens/ws_directory/ws_unit_list_controller.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/units/ws_units_use_cases.h"
#include "screens/catalogue/catalogue_messages.h"
#include "screens/ws_directory/ws_write_rights.h"

#include <QDateTime>
#include <QPointer>

namespace {

// Turns an empty search into no search at all, so the service gets no filter instead of an empty
// one.
std::optional<QString> searchOrNone(const QString& search)
{
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

// Call it only inside a catch block: it reads the exception being handled through
// std::current_exception().
void showFailure(const QString& key)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), key);
}

} // namespace

WsUnitListController::WsUnitListController(std::shared_ptr<WsUnitsUseCases> useCases, QObject* parent)
    : MyController(parent), _wsUnitsUseCases(std::move(useCases))
{
}

void WsUnitListController::onInit()
{
    // An instance passed to the constructor is kept; the locator is asked only when there was
    // none.
    if (!_wsUnitsUseCases) {
        _wsUnitsUseCases = getIt().getShared<WsUnitsUseCases>();
    }
    MyController::onInit();
}

// Looks the service up on demand too, so a call made before onInit() still finds it.
WsUnitsUseCases& WsUnitListController::useCases()
{
    if (!_wsUnitsUseCases) {
        _wsUnitsUseCases = getIt().getShared<WsUnitsUseCases>();
    }
    return *_wsUnitsUseCases;
}

void WsUnitListController::refreshTable() { update({tableId, dialogsId}); }
void WsUnitListController::refreshAll() { update({tableId, toolbarId, dialogsId}); }

// Searches the loaded rows only; a unit on a page not read yet gives none.
std::optional<WsUnit> WsUnitListController::getUnitById(int id) const
{
    for (const WsUnit& u : _units) {
        if (u.id == id) {
            return u;
        }
    }
    return std::nullopt;
}

// Empties the list and shows it as loading before the request goes out, then fills it from page 1.
// After a failure the list stays empty with page 0, and the error is shown. It catches the
// service's exceptions itself, so a caller awaiting it need not.
QCoro::Task<void> WsUnitListController::loadUnits()
{
    QPointer<WsUnitListController> self(this);
    _isLoading = true;
    page = 0;
    _units.clear();
    total = 0;
    totalPages = 0;
    refreshTable();
    const quint64 generation = startListGeneration();
    try {
        const PaginatedWsUnits reply = co_await useCases().listWsUnits(kPageSize, 1, searchOrNone(_search));
        if (!self) {
            co_return;
        }
        // A search or reset during the await started a newer generation; writing this reply would
        // mix its rows with the newer ones.
        if (isCurrentListGeneration(generation)) {
            page = reply.page;
            total = int(reply.total);
            totalPages = reply.totalPages;
            _units = reply.items;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.units_list.failed"));
    }
    _isLoading = false;
    rowsChanged = true;
    refreshAll();
}

// Reads the next page, or page 1 on a reset, and tells the scroller whether it was the last. With
// page 2 of 3 loaded it asks for page 3, and 3 >= 3 then ends the scrolling. Exceptions are not
// caught here but reach the caller.
QCoro::Task<ListPage<WsUnit>> WsUnitListController::fetchPageForScroll(bool reset)
{
    QPointer<WsUnitListController> self(this);
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    const int requested = reset ? 1 : page + 1;
    // Only a reset opens a new generation; a following page joins the current one, so it is
    // dropped if a reset overtakes it.
    const quint64 generation = reset ? startListGeneration() : listGeneration();
    const PaginatedWsUnits reply = co_await useCases().listWsUnits(kPageSize, requested, searchOrNone(_search));
    if (!self || !isCurrentListGeneration(generation)) {
        // A newer search or refresh pages on its own: this page is stale.
        co_return ListPage<WsUnit>{{}, true};
    }
    page = reply.page;
    total = int(reply.total);
    totalPages = reply.totalPages;
    // Tests the page number and not the reset flag: after resetSearchState() page is 0, so an
    // ordinary scroll also asks for page 1 and must replace the rows.
    if (requested == 1) {
        _units = reply.items;
    } else {
        _units += reply.items;
    }
    update({toolbarId});
    co_return ListPage<WsUnit>{reply.items, page >= totalPages};
}

// Prepares for a new search without sending a request or updating the views. The new generation
// makes replies to the old search stale. Units already selected stay selected; only the select-all
// flag falls.
void WsUnitListController::resetSearchState(const QString& search)
{
    _search = search;
    page = 0;
    _units.clear();
    total = 0;
    totalPages = 0;
    _allSelected = false;
    startListGeneration();
}

// Table rows carry their id as text; text that is no integer, such as "12a", is ignored.
void WsUnitListController::setRowSelected(const QString& id, bool selected)
{
    bool ok = false;
    const int value = id.toInt(&ok);
    if (ok) {
        setUnitSelected(value, selected);
    }
}

bool WsUnitListController::isRowSelected(const QString& id) const
{
    bool ok = false;
    const int value = id.toInt(&ok);
    return ok && isSelected(value);
}

// Keeps the set and the ordered list in step: the set answers lookups, the list remembers the
// order of selection and holds no id twice. Code that changes one must change the other.
void WsUnitListController::addSelected(int id)
{
    if (!_selectedIds.contains(id)) {
        _selectedIds.insert(id);
        _selectedOrder.append(id);
    }
}

void WsUnitListController::setUnitSelected(int id, bool selected)
{
    if (selected) {
        addSelected(id);
    } else {
        _selectedIds.remove(id);
        _selectedOrder.removeAll(id);
        // Once one unit is taken out, the selection no longer covers everything, whatever is still
        // selected.
        _allSelected = false;
    }
    refreshAll();
}

// Adds each unit matching the current search to the selection, including those on pages not loaded
// yet. Ids are collected first and added only when all reads succeeded; on a failure the loaded
// rows are selected instead and the select-all flag is left as it was.
QCoro::Task<void> WsUnitListController::selectAllFilteredAsync()
{
    // A second call while one is running does nothing.
    if (_isSelectingAll) {
        co_return;
    }
    QPointer<WsUnitListController> self(this);
    _isSelectingAll = true;
    refreshAll();
    // A copy, so that all pages are read with the same search even if the user types on meanwhile.
    const QString search = _search;
    try {
        QList<int> ids;
        if (search.isEmpty()) {
            ids = co_await useCases().listWsUnitIDs();
        } else {
            // The id list knows no search: under a search, select what the
            // search finds, page by page, and nothing it hides.
            for (int p = 1;; ++p) {
                const PaginatedWsUnits reply = co_await useCases().listWsUnits(100, p, search);
                if (!self) {
                    co_return;
                }
                for (const WsUnit& u : reply.items) {
                    ids.append(u.id);
                }
                // With 250 matches the pages bring 100, 100 and 50, and the loop ends at p = 3.
                // The empty-page test ends it as well if units vanish between two reads.
                if (reply.items.isEmpty() || p >= reply.totalPages) {
                    break;
                }
            }
        }
        if (!self) {
            co_return;
        }
        for (int id : ids) {
            addSelected(id);
        }
        _allSelected = true;
    } catch (...) {
        if (!self) {
            co_return;
        }
        for (const WsUnit& u : _units) {
            addSelected(u.id);
        }
        showFailure(ERR_KEY("root.units_list.failed"));
    }
    _isSelectingAll = false;
    refreshAll();
}

void WsUnitListController::deselectAllFiltered()
{
    _selectedIds.clear();
    _selectedOrder.clear();
    _allSelected = false;
    refreshAll();
}

void WsUnitListController::clearSelection()
{
    // Select-all on an empty list leaves the flag set with no ids, so both are tested before the
    // refresh is skipped.
    if (_selectedIds.isEmpty() && !_allSelected) {
        return;
    }
    deselectAllFiltered();
}

void WsUnitListController::beginUnitBusy(int id)
{
    _busyUnitIds.insert(id);
    refreshAll();
}

void WsUnitListController::endUnitBusy(int id)
{
    _busyUnitIds.remove(id);
    refreshAll();
}

// Touches no member after the await, so it needs no QPointer guard.
QCoro::Task<QList<WsUnit>> WsUnitListController::getUnitBatch(QList<int> ids)
{
    co_return co_await useCases().getWsUnitBatch(std::move(ids));
}

// Creates a unit set under the trimmed name. The new row is not inserted here, since the call's
// result is not used; reloadRequested asks for a fresh read. False means a blank name, missing
// rights or a failed call, and the name is checked before the rights.
QCoro::Task<bool> WsUnitListController::createUnit(QString name, UnitData units)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_unit_name_required"));
        co_return false;
    }
    if (!WsWriteRights::check()) {
        co_return false;
    }
    QPointer<WsUnitListController> self(this);
    // A new unit has no id yet, so creation and import both use kCreateMark as their busy id.
    beginUnitBusy(kCreateMark);
    bool ok = false;
    try {
        co_await useCases().createWsUnit(trimmed, std::move(units));
        if (!self) {
            // The service call has already succeeded, so the answer is true even though the
            // controller is gone.
            co_return true;
        }
        reloadRequested = true;
        CatalogueMessages::info(TR_KEY("admin_unit_created"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.create_unit.failed"));
    }
    endUnitBusy(kCreateMark);
    co_return ok;
}

// Passes the file's bytes on unparsed; whatever the service rejects comes back as an exception and
// is shown as the import error.
QCoro::Task<bool> WsUnitListController::importUnitsFromFile(QByteArray bytes)
{
    if (!WsWriteRights::check()) {
        co_return false;
    }
    QPointer<WsUnitListController> self(this);
    beginUnitBusy(kCreateMark);
    bool ok = false;
    try {
        co_await useCases().createWsUnitJSON(std::move(bytes));
        if (!self) {
            co_return true;
        }
        reloadRequested = true;
        CatalogueMessages::info(TR_KEY("admin_unit_imported"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.import_units.failed"));
    }
    endUnitBusy(kCreateMark);
    co_return ok;
}

QCoro::Task<bool> WsUnitListController::updateUnit(int id, QString name, UnitData units)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_unit_name_required"));
        co_return false;
    }
    if (!WsWriteRights::check()) {
        co_return false;
    }
    QPointer<WsUnitListController> self(this);
    beginUnitBusy(id);
    bool ok = false;
    try {
        // The data is copied, not moved, because the loaded row is rebuilt from it below.
        co_await useCases().updateWsUnit(id, trimmed, units);
        if (!self) {
            co_return true;
        }
        // The row is patched in place without another read. Fields the form does not carry come
        // from the loaded row, looked up after the await because the list may have changed;
        // updatedAt is this machine's clock until the next load.
        const std::optional<WsUnit> old = getUnitById(id);
        WsUnit updated;
        updated.id = id;
        updated.workspaceId = old ? old->workspaceId : QString();
        updated.name = trimmed;
        updated.units = units;
        updated.sourceId = old ? old->sourceId : std::nullopt;
        updated.createdAt = old ? old->createdAt : std::nullopt;
        updated.updatedAt = QDateTime::currentDateTime();
        for (WsUnit& u : _units) {
            if (u.id == id) {
                u = updated;
            }
        }
        rowsChanged = true;
        CatalogueMessages::info(TR_KEY("admin_unit_updated"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.update_unit.failed"));
    }
    endUnitBusy(id);
    co_return ok;
}

QCoro::Task<bool> WsUnitListController::deleteUnit(WsUnit unit)
{
    if (!WsWriteRights::check()) {
        co_return false;
    }
    QPointer<WsUnitListController> self(this);
    const int id = unit.id;
    beginUnitBusy(id);
    bool ok = false;
    try {
        co_await useCases().deleteWsUnit(id);
        if (!self) {
            co_return true;
        }
        // The row, the total and the selection change together, so that a later batch delete does
        // not send an id already deleted.
        _units.removeIf([id](const WsUnit& u) { return u.id == id; });
        total = std::max(0, total - 1);
        _selectedIds.remove(id);
        _selectedOrder.removeAll(id);
        rowsChanged = true;
        CatalogueMessages::info(TR_KEY("admin_unit_deleted"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        showFailure(ERR_KEY("root.delete_unit.failed"));
    }
    endUnitBusy(id);
    co_return ok;
}

// Deletes the selected units in one call and reloads the list. If the call fails, the selection is
// kept, so the user can try again.
QCoro::Task<void> WsUnitListController::deleteSelectedUnits()
{
    // A copy, because the selection is cleared before the busy marks of these same ids are taken
    // off.
    const QList<int> ids = _selectedOrder;
    if (ids.isEmpty() || !WsWriteRights::check()) {
        co_return;
    }
    QPointer<WsUnitListController> self(this);
    // Marks are inserted directly, not through beginUnitBusy(), which would refresh the views once
    // per id.
    for (int id : ids) {
        _busyUnitIds.insert(id);
    }
    refreshAll();
    try {
        const DeleteWsUnitBatchResult result = co_await useCases().deleteWsUnitBatch(ids);
        if (!self) {
            co_return;
        }
        _selectedIds.clear();
        _selectedOrder.clear();
        _allSelected = false;
        // The count is what the service deleted, not what was sent.
        CatalogueMessages::info(TR_KEY("admin_unit_deleted"), result.deleted);
        CatalogueMessages::rowErrors(result.errors);
        co_await loadUnits();
        if (!self) {
            co_return;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        showFailure(ERR_KEY("root.delete_unit.failed"));
    }
    for (int id : ids) {
        _busyUnitIds.remove(id);
    }
    refreshAll();
}
