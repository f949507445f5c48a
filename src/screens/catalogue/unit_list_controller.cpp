/*
 * Keeps the rows, paging, selection and busy marks of the unit list and sends its changes through
 * UnitsUseCases. The coroutines that touch members after a wait hold a QPointer and check it
 * first, because the controller may be destroyed while a request runs. List replies are stored
 * only if the list generation they were asked under is still current. A create or an import sets
 * reloadRequested, while a single update or delete patches the loaded rows and sets rowsChanged.
 */
#include "screens/catalogue/unit_list_controller.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/units/units_use_cases.h"
#include "screens/catalogue/catalogue_messages.h"

#include <QDateTime>
#include <QPointer>

namespace {

const QString kTable = QStringLiteral("unit_list_table");
const QString kToolbar = QStringLiteral("unit_list_toolbar");
const QString kDialogs = QStringLiteral("unit_list_dialogs");

// The use cases take a missing search as nullopt, so an empty text must not go out as a search for
// "".
std::optional<QString> searchOrNone(const QString& search)
{
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

} // namespace

UnitListController::UnitListController(std::shared_ptr<UnitsUseCases> useCases, QObject* parent)
    : MyController(parent), _unitsUseCases(std::move(useCases))
{
}

void UnitListController::onInit()
{
    // Use cases passed to the constructor stay in use; the registry is asked only when there were
    // none.
    if (!_unitsUseCases) {
        _unitsUseCases = getIt().getShared<UnitsUseCases>();
    }
    MyController::onInit();
}

// Resolves the use cases on demand as well, so a call made before onInit() still finds them.
UnitsUseCases& UnitListController::useCases()
{
    if (!_unitsUseCases) {
        _unitsUseCases = getIt().getShared<UnitsUseCases>();
    }
    return *_unitsUseCases;
}

// The toolbar is left out here; changes to the selection, the busy marks or the total need
// refreshAll().
void UnitListController::refreshTable() { update({kTable, kDialogs}); }
void UnitListController::refreshAll() { update({kTable, kToolbar, kDialogs}); }

std::optional<Unit> UnitListController::getUnitById(int id) const
{
    for (const Unit& u : _units) {
        if (u.id == id) {
            return u;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> UnitListController::loadUnits()
{
    QPointer<UnitListController> self(this);
    _isLoading = true;
    // The old rows go before the request is sent, so a failed load leaves an empty list with page
    // 0 and total 0.
    page = 0;
    _units.clear();
    total = 0;
    totalPages = 0;
    refreshTable();
    // Taken before the wait: a search or refresh started meanwhile opens a newer generation, and
    // this reply is then dropped.
    const quint64 generation = startListGeneration();
    try {
        const PaginatedUnits reply = co_await useCases().listUnits(kPageSize, 1, searchOrNone(_search));
        if (!self) {
            co_return;
        }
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
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.units_list.failed"));
    }
    _isLoading = false;
    rowsChanged = true;
    refreshAll();
}

QCoro::Task<UnitListController::ScrollPage> UnitListController::fetchPageForScroll(bool reset)
{
    QPointer<UnitListController> self(this);
    // A first page replaces the rows when it comes; until then (and after a
    // failure) the rows and paging stay as they were.
    const int requested = reset ? 1 : page + 1;
    const quint64 generation = reset ? startListGeneration() : listGeneration();
    // There is no catch here, so a failure reaches the awaiting caller; paging and rows are
    // written only after a reply.
    const PaginatedUnits reply = co_await useCases().listUnits(kPageSize, requested, searchOrNone(_search));
    if (!self) {
        co_return ScrollPage{};
    }
    // For example, with page 2 loaded, page 3 is requested. If another scroll request has stored
    // page 3 by then, page is 3 and not requested - 1 = 2, so the same rows are not appended
    // twice.
    if (!isCurrentListGeneration(generation) || (!reset && page != requested - 1)) {
        // A newer refresh, search or page changed the rows meanwhile: this
        // answer adds nothing and does not end the paging of the new rows.
        co_return ScrollPage{{}, !hasMorePages()};
    }
    page = reply.page;
    total = int(reply.total);
    totalPages = reply.totalPages;
    if (requested == 1) {
        _units = reply.items;
    } else {
        _units += reply.items;
    }
    update({kToolbar});
    // The second value tells the scroller to stop: page 3 of 3 ends the paging, and so does an
    // empty result with totalPages 0.
    co_return ScrollPage{reply.items, page >= totalPages};
}

// Prepares the list for a new search without sending a request or updating a view. The selected
// ids are kept, so a selection can span several searches; only the all-selected flag is dropped.
void UnitListController::resetSearchState(const QString& search)
{
    _search = search;
    page = 0;
    _units.clear();
    total = 0;
    totalPages = 0;
    _allSelected = false;
    startListGeneration();
}

// Row ids arrive as text while units use int: "17" selects unit 17, and text that is no number is
// ignored.
void UnitListController::setRowSelected(const QString& id, bool selected)
{
    bool ok = false;
    const int value = id.toInt(&ok);
    if (ok) {
        setUnitSelected(value, selected);
    }
}

bool UnitListController::isRowSelected(const QString& id) const
{
    bool ok = false;
    const int value = id.toInt(&ok);
    // The conversion result is checked first, because toInt() gives 0 on failure and 0 would then
    // be looked up as an id.
    return ok && isSelected(value);
}

// Keeps the two selection containers in step: the set answers whether an id is selected, the list
// keeps the order in which ids are sent to the batch delete. An id already selected keeps its
// place.
void UnitListController::addSelected(int id)
{
    if (!_selectedIds.contains(id)) {
        _selectedIds.insert(id);
        _selectedOrder.append(id);
    }
}

void UnitListController::setUnitSelected(int id, bool selected)
{
    if (selected) {
        addSelected(id);
    } else {
        _selectedIds.remove(id);
        _selectedOrder.removeAll(id);
        // One deselected row is enough to end the all-selected state; selecting rows one by one
        // does not set it again.
        _allSelected = false;
    }
    refreshAll();
}

QCoro::Task<void> UnitListController::selectAllFilteredAsync()
{
    // A second call during a running one returns at once, so the id requests do not overlap.
    if (_isSelectingAll) {
        co_return;
    }
    QPointer<UnitListController> self(this);
    _isSelectingAll = true;
    refreshAll();
    // Copied, because _search can change between the page requests and all of them must ask for
    // the same text.
    const QString search = _search;
    try {
        QList<int> ids;
        if (search.isEmpty()) {
            ids = co_await useCases().listUnitIDs();
        } else {
            // The id list of the service knows no search: under a search,
            // select exactly what the search finds, page by page.
            for (int page = 1;; ++page) {
                const PaginatedUnits reply = co_await useCases().listUnits(100, page, search);
                if (!self) {
                    co_return;
                }
                for (const Unit& u : reply.items) {
                    ids.append(u.id);
                }
                // With totalPages 3 the pages 1, 2 and 3 are read and the loop ends. An empty page
                // ends it too, in case the result shrank meanwhile.
                if (reply.items.isEmpty() || page >= reply.totalPages) {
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
        // Without the full id list only the loaded rows are selected, and _allSelected is not set,
        // since more units may exist.
        for (const Unit& u : _units) {
            addSelected(u.id);
        }
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.units_list.failed"));
    }
    _isSelectingAll = false;
    refreshAll();
}

void UnitListController::deselectAllFiltered()
{
    _selectedIds.clear();
    _selectedOrder.clear();
    _allSelected = false;
    refreshAll();
}

// Does nothing when there is no selection, which spares the views an update.
void UnitListController::clearSelection()
{
    if (_selectedIds.isEmpty() && !_allSelected) {
        return;
    }
    deselectAllFiltered();
}

// Each call needs an endUnitBusy() with the same id on every path where the controller still
// lives, or the row stays marked busy.
void UnitListController::beginUnitBusy(int id)
{
    _busyUnitIds.insert(id);
    refreshAll();
}

void UnitListController::endUnitBusy(int id)
{
    _busyUnitIds.remove(id);
    refreshAll();
}

QCoro::Task<QList<Unit>> UnitListController::getUnitBatch(QList<int> ids)
{
    // Nothing is caught or shown here; the awaiting caller gets the exception.
    co_return co_await useCases().getUnitBatch(std::move(ids));
}

QCoro::Task<bool> UnitListController::createUnit(QString name, UnitData data)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_unit_name_required"));
        co_return false;
    }
    QPointer<UnitListController> self(this);
    // No unit id exists yet, so kCreateMark takes its place; importUnitsFromFile() uses the same
    // mark.
    beginUnitBusy(kCreateMark);
    bool ok = false;
    try {
        co_await useCases().createUnit(trimmed, std::move(data));
        if (!self) {
            // The service has already done its work, so the caller hears success although the
            // controller is gone.
            co_return true;
        }
        // The reply is not used to build a row; the new unit appears with the next load.
        reloadRequested = true;
        CatalogueMessages::info(TR_KEY("admin_unit_created"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.create_unit.failed"));
    }
    endUnitBusy(kCreateMark);
    co_return ok;
}

QCoro::Task<bool> UnitListController::updateUnit(int id, QString name, UnitData data)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        CatalogueMessages::errorKey(TR_KEY("admin_unit_name_required"));
        co_return false;
    }
    QPointer<UnitListController> self(this);
    beginUnitBusy(id);
    bool ok = false;
    try {
        // Passed without std::move, because the row patch below still needs data.
        co_await useCases().updateUnit(id, trimmed, data);
        if (!self) {
            co_return true;
        }
        // The creation time comes from the loaded row, and the last field is set from the local
        // clock. If a reload has dropped the row meanwhile, the loop changes nothing.
        const std::optional<Unit> found = getUnitById(id);
        for (Unit& u : _units) {
            if (u.id == id) {
                u = Unit{id, trimmed, data, found ? found->createdAt : std::nullopt, QDateTime::currentDateTime()};
            }
        }
        rowsChanged = true;
        CatalogueMessages::info(TR_KEY("admin_unit_updated"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.update_unit.failed"));
    }
    endUnitBusy(id);
    co_return ok;
}

QCoro::Task<bool> UnitListController::deleteUnit(Unit unit)
{
    QPointer<UnitListController> self(this);
    const int id = unit.id;
    beginUnitBusy(id);
    bool ok = false;
    try {
        co_await useCases().deleteUnit(id);
        if (!self) {
            co_return true;
        }
        _units.removeIf([id](const Unit& u) { return u.id == id; });
        // Keeps the count from going below zero when a reload has reset it meanwhile: 41 becomes
        // 40, but 0 stays 0.
        total = std::max(0, total - 1);
        // The id must leave both containers, or a later batch delete would send a unit that no
        // longer exists.
        _selectedIds.remove(id);
        _selectedOrder.removeAll(id);
        rowsChanged = true;
        CatalogueMessages::info(TR_KEY("admin_unit_deleted"));
        ok = true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.delete_unit.failed"));
    }
    endUnitBusy(id);
    co_return ok;
}

QCoro::Task<void> UnitListController::deleteSelectedUnits()
{
    // A copy, because the selection is cleared below while the same ids are still needed to remove
    // the busy marks.
    const QList<int> ids = _selectedOrder;
    if (ids.isEmpty()) {
        co_return;
    }
    QPointer<UnitListController> self(this);
    for (int id : ids) {
        // Inserted directly and followed by one refresh; beginUnitBusy() would update the views
        // once per id.
        _busyUnitIds.insert(id);
    }
    refreshAll();
    try {
        const DeleteUnitBatchResult result = co_await useCases().deleteUnitBatch(ids);
        if (!self) {
            co_return;
        }
        _selectedIds.clear();
        _selectedOrder.clear();
        _allSelected = false;
        // The count is the service's: what it deleted, not what was sent.
        CatalogueMessages::info(TR_KEY("admin_unit_deleted"), result.deleted);
        CatalogueMessages::rowErrors(result.errors);
        // Handles its own request failure, so a failed reload is not reported as a failed delete.
        // The busy marks stay until it ends.
        co_await loadUnits();
        if (!self) {
            co_return;
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.delete_unit.failed"));
    }
    for (int id : ids) {
        _busyUnitIds.remove(id);
    }
    refreshAll();
}

QCoro::Task<bool> UnitListController::importUnitsFromFile(QByteArray bytes)
{
    QPointer<UnitListController> self(this);
    beginUnitBusy(kCreateMark);
    bool ok = false;
    try {
        co_await useCases().createUnitsJSON(std::move(bytes));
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
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("root.import_units.failed"));
    }
    endUnitBusy(kCreateMark);
    co_return ok;
}
