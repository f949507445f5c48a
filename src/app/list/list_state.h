#pragma once

#include "app/list/list_bulk_result.h"
#include "app/list/list_busy_marks.h"
#include "app/list/list_fetch.h"
#include "app/list/list_id.h"
#include "app/list/list_page.h"
#include "app/list/list_rows.h"
#include "app/list/list_selection.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The state of one server-paged list screen, whatever its rows: the rows
// shown and their revision, the search, paging with generations, the
// selection and its order, select-all and deselect-all of what the search
// matches, busy marks, and the runner of bulk operations. A list controller
// derives from MyController and from this class; it supplies how a page is
// fetched and, where select-all asks the service, how the ids are fetched,
// and keeps its own operations, texts and rights.
//
// Views: `table` is refreshed with every change of the rows, `toolbar` with
// the selection, busy marks and paging counters, `dialogs` with both.
//
// The selection holds rows the list holds. A selected row is taken as gone
// only when a load shows it: when a first page comes (a refresh, a reload,
// the grid paging anew) and the list's pages end with it, a selected row the
// list does not hold leaves the selection; when more pages follow, the
// selected rows that page did not bring are checked with the service: asked
// of its id list (the select-all source, where the list has one), else
// looked for on the pages after the first, read for that alone. Those the
// service no longer has leave the selection, the others stay ticked (a tick
// on a row of a page not loaded now is kept). While that check runs the
// list cannot say what its bulk actions would take: bulkIds() is empty, so
// the toolbar shows no count and the actions wait. When the check fails the
// rows it was to confirm stay selected but are neither counted nor sent, and
// a bulk action says so, until a check asked again (checkSelectionAgain)
// confirms them. A later page that brings the rows, or the last page,
// settles them too. Under a search on the service only the selected rows
// the search was known to find are judged: a row the search hides is not
// gone.
template <typename Row, typename Id>
class ListState : public ListTableController
{
public:
    using RowType = Row;
    using IdType = Id;

    struct Views
    {
        QString table{};
        QString toolbar{};
        QString dialogs{};
    };
    // One page of the service for a search (empty: none); failures are
    // exceptions.
    using PageFetch = std::function<QCoro::Task<ListFetch<Row>>(int page, int pageSize, QString search)>;
    // The ids select-all adds, asked of the service; failures are exceptions.
    using IdsFetch = std::function<QCoro::Task<QList<Id>>()>;
    using IdOf = std::function<Id(const Row&)>;
    // Shows the answer of a successful bulk operation.
    using BulkReport = std::function<void(const ListBulkResult&)>;

    // `owner` is the controller that derives from this state.
    ListState(MyController* owner, Views views, int pageSize, IdOf idOf)
        : _owner(owner), _views(std::move(views)), _pageSize(pageSize), _rows(std::move(idOf))
    {
    }

    MyController* listViewController() override { return _owner; }

    // How a page is fetched, and the fallback key of a failed reload.
    void setPageFetch(PageFetch fetch, QString reloadErrorKey)
    {
        _fetch = std::move(fetch);
        _reloadErrorKey = std::move(reloadErrorKey);
    }
    // Select-all asks the service with `fetch` (failure: the rows shown are
    // selected and the failure shown with `errorKey`); without a source it
    // selects the rows shown.
    void setSelectAllSource(IdsFetch fetch, QString errorKey)
    {
        _selectAllIds = std::move(fetch);
        _selectAllErrorKey = std::move(errorKey);
    }
    // Select-all through the service: without a search every id the
    // service lists (`allIds`), under a search every row the search finds,
    // `searchPageSize` rows a request (the id list knows no search).
    void setSelectAllThroughService(IdsFetch allIds, int searchPageSize, QString errorKey)
    {
        setSelectAllSource(
            [this, allIds = std::move(allIds), searchPageSize] {
                return _search.isEmpty() ? allIds() : idsOfSearch(searchPageSize);
            },
            std::move(errorKey));
    }
    // The search goes to the service as typed, spaces and all (by default
    // it is trimmed).
    void keepSearchAsTyped()
    {
        _searchAsTyped = true;
        typedSearch.setTrimmed(false);
    }
    // Select-all under a search pages the search with `fetch` in place of
    // the page fetch (for a page fetch that does more than read rows).
    void setSearchIdsFetch(PageFetch fetch) { _searchIdsFetch = std::move(fetch); }
    int pageSize() const { return _pageSize; }
    // A list whose search the client applies to the loaded rows (the
    // service pages without it): `shows` tells whether a row is shown under
    // a search, and may apply the screen's other filters too.
    void setLocalFilter(std::function<bool(const Row&, const QString&)> shows) { _localFilter = std::move(shows); }
    // A rule of the screen's own, whatever the search (who may see a row):
    // a row it refuses stays loaded but is not shown, handed to the table
    // or selected by select-all of the rows shown.
    void setShownRule(std::function<bool(const Row&)> shows) { _shownRule = std::move(shows); }

    // Rows.
    const QList<Row>& rows() const { return _rows.rows(); }
    // Grows with every change of the rows.
    quint64 rowsRevision() const { return _rowsRevision; }
    Id idOf(const Row& row) const { return _rows.idOf(row); }
    // The rows the table shows: the loaded rows from index `from` on, less
    // what the shown rule or a local filter hides.
    QList<Row> shownRows(qsizetype from = 0) const
    {
        const QList<Row>& loaded = _rows.rows();
        QList<Row> shown = shownByRule(from <= 0 ? loaded : loaded.sliced(std::min(from, loaded.size())));
        if (_localFilter) {
            shown.removeIf([this](const Row& row) { return !_localFilter(row, _search); });
        }
        return shown;
    }

    // The loaded row with the id `id` (found through the index by id).
    std::optional<Row> findRow(const Id& id) const
    {
        const Row* row = _rows.find(id);
        return row ? std::optional<Row>(*row) : std::nullopt;
    }
    // The same without a copy; null when none (valid until the rows change).
    const Row* rowById(const Id& id) const { return _rows.find(id); }

    // Puts `row` in place of the loaded row with the id `id` (the row may
    // carry a new id).
    void replaceRow(const Id& id, const Row& row)
    {
        changeRow(id, [&row](const Row&) { return row; });
    }

    // Changes the loaded row with the id `id`.
    void changeRow(const Id& id, const std::function<Row(const Row&)>& change)
    {
        _rows.change(id, change);
        rowsWereChanged();
    }

    // A row created on the service, shown first (a loaded row of its id
    // leaves its place).
    void prependRow(const Row& row)
    {
        if (_rows.prepend(row)) {
            ++total;
        }
        rowsWereChanged();
    }

    // A row deleted on the service: it leaves the rows, the total and the
    // selection.
    void removeRow(const Id& id)
    {
        const qsizetype removed = _rows.remove(id);
        if (removed > 0) {
            total = std::max(0, total - int(removed));
        }
        _selection.remove(id);
        _matched.remove(id);
        rowsWereChanged();
    }

    // Search.
    const QString& search() const { return _search; }

    // A new search (trimmed unless kept as typed): the rows and the paging
    // position are forgotten, answers to the old search are dropped; the
    // selection stays, but no longer counts as "all" (the actions take the
    // selected rows the search shows, bulkIds). Under a local filter the rows
    // stay, the table shows the ones the search finds, and the selected rows
    // it hides leave the selection.
    void resetSearchState(const QString& text) override
    {
        _search = _searchAsTyped ? text : text.trimmed();
        _allSelected = false;
        if (_localFilter) {
            dropHiddenFromSelection();
            rowsWereChanged();
            _owner->update(views({_views.table, _views.toolbar, _views.dialogs}));
            return;
        }
        forgetRows();
        _matched.clear();
        _unconfirmed.clear();
        _allSelected = false;
        startListGeneration();
        // The count names the selected rows the new search shows.
        _owner->update(views({_views.toolbar}));
    }

    // Paging.
    bool isLoading() const { return _loading; }

    // The next page, or the first after a reset; failures reach the caller
    // and leave the rows and paging as they were. A first page replaces the
    // rows when it comes, so a refresh keeps the old rows shown until then.
    // An answer overtaken by a newer search, refresh or page adds nothing
    // and never ends the paging of the newer rows.
    QCoro::Task<ListPage<Row>> fetchPage(bool reset)
    {
        if (!reset && page > 0 && page >= totalPages) {
            co_return ListPage<Row>{{}, true};
        }
        QPointer<MyController> alive(_owner);
        const int requested = reset ? 1 : page + 1;
        const quint64 generation = reset ? startListGeneration() : listGeneration();
        const auto fetch = _fetch;
        const ListFetch<Row> reply = co_await fetch(requested, _pageSize, _search);
        if (!alive) {
            co_return ListPage<Row>{};
        }
        if (!isCurrentListGeneration(generation) || (!reset && page != requested - 1)) {
            co_return ListPage<Row>{{}, false, true};
        }
        takePaging(reply);
        QList<Row> added;
        if (requested == 1) {
            const QSet<Id> loadedBefore = _rows.ids();
            _rows.assign(reply.items);
            added = _rows.rows();
            firstPageFailed = false;
            settleSelection(loadedBefore);
        } else {
            // A row already loaded (the service's pages moved under a
            // change) is not shown twice.
            for (const Row& row : reply.items) {
                if (_rows.append(row)) {
                    added.append(row);
                }
            }
            settleSelectionAtTheEnd();
        }
        ++_rowsRevision;
        _owner->update(views({_views.toolbar}));
        co_return ListPage<Row>{shownByRule(std::move(added)), page >= totalPages};
    }

    // Loads the first page again in place of the rows (the rows are cleared
    // while it runs); a failure is shown with the reload key and marked
    // (firstPageFailed). The table refills from the rows at the end.
    QCoro::Task<void> reload()
    {
        QPointer<MyController> alive(_owner);
        _loading = true;
        // The rows cleared now are what the first page is held against.
        QSet<Id> loadedBefore = _rows.ids();
        forgetRows();
        refreshTable();
        const quint64 generation = startListGeneration();
        // Awaited by name, as every task here whose result is kept (GCC 12
        // may end a temporary awaited inside a declaration too early).
        auto step = takeFirstPage(generation, false, std::move(loadedBefore));
        const FirstPage answer = co_await std::move(step);
        if (!alive) {
            co_return;
        }
        if (answer != FirstPage::overtaken) {
            firstPageFailed = answer == FirstPage::failed;
        }
        _loading = false;
        rowsChanged = true;
        refreshAll();
    }

    // Loads the first page again while the rows stay shown; the newest call
    // wins, and the selection is held against it (see the class comment). A
    // failure is shown (not when `silent`) with the reload key and marked
    // (firstPageFailed): the table offers to load the list again.
    QCoro::Task<void> refreshFirstPage(bool silent = false)
    {
        QPointer<MyController> alive(_owner);
        const quint64 generation = startListGeneration();
        if (!silent) {
            _loading = true;
            rowsWereChanged();
            refreshAll();
        }
        auto step = takeFirstPage(generation, silent, std::nullopt);
        const FirstPage answer = co_await std::move(step);
        if (!alive) {
            co_return;
        }
        if (answer == FirstPage::failed && !silent) {
            firstPageFailed = true;
        }
        if (isCurrentListGeneration(generation)) {
            _loading = false;
        }
        rowsWereChanged();
        refreshAll();
    }

    // The page after the loaded rows, leaving out rows already loaded; a
    // failure is shown. Nothing while a load runs or after the last page.
    // The table is handed the new rows alone.
    QCoro::Task<void> loadMore()
    {
        if (_loading || _loadingMore || page >= totalPages) {
            co_return;
        }
        QPointer<MyController> alive(_owner);
        const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
        _loadingMore = true;
        _owner->update(views({_views.table}));
        const quint64 generation = listGeneration();
        const qsizetype before = _rows.size();
        try {
            const auto fetch = _fetch;
            const ListFetch<Row> reply = co_await fetch(page + 1, _pageSize, _search);
            if (!alive) {
                co_return;
            }
            if (isCurrentListGeneration(generation)) {
                for (const Row& row : reply.items) {
                    _rows.append(row);
                }
                takePaging(reply);
                settleSelectionAtTheEnd();
                if (_rows.size() > before) {
                    rowsWereAppended(before);
                }
            }
        } catch (...) {
            if (!alive) {
                co_return;
            }
            showListFailure(seen, QString());
        }
        _loadingMore = false;
        _owner->update(views({_views.table, _views.toolbar}));
    }
    bool isLoadingMore() const { return _loadingMore; }

    // Every id the current search finds on the service, page by page
    // (`pageSize` rows a request); at most `cap` ids when `cap` is above 0.
    QCoro::Task<QList<Id>> idsOfSearch(int pageSize, int cap = 0)
    {
        QPointer<MyController> alive(_owner);
        const QString search = _search;
        QList<Id> ids;
        for (int p = 1;; ++p) {
            const PageFetch fetch = _searchIdsFetch ? _searchIdsFetch : _fetch;
            const ListFetch<Row> reply = co_await fetch(p, pageSize, search);
            if (!alive) {
                co_return ids;
            }
            for (const Row& row : reply.items) {
                if (cap > 0 && ids.size() >= cap) {
                    co_return ids;
                }
                ids.append(idOf(row));
            }
            if (reply.items.isEmpty() || p >= reply.totalPages) {
                co_return ids;
            }
        }
    }

    // Selection.
    bool isSelected(const Id& id) const { return _selection.contains(id); }
    const QList<Id>& selectedIds() const { return _selection.ids(); }
    int selectedCount() const { return _selection.size(); }
    bool hasSelection() const { return !_selection.isEmpty(); }
    // The last select-all took every id it asked the service for.
    bool allSelected() const { return _allSelected; }
    bool isSelectingAll() const { return _selectingAll; }

    void setSelected(const Id& id, bool selected)
    {
        if (selected) {
            _selection.add(id);
        } else {
            _selection.remove(id);
            _allSelected = false;
        }
        refreshAll();
    }

    void setRowSelected(const QString& id, bool selected) override
    {
        if (const std::optional<Id> value = listIdFromText<Id>(id)) {
            setSelected(*value, selected);
        }
    }

    bool isRowSelected(const QString& id) const override
    {
        const std::optional<Id> value = listIdFromText<Id>(id);
        return value && isSelected(*value);
    }

    void selectAllFiltered() override { detachTask(selectAll()); }

    // Selects what the search matches: through the select-all source when
    // there is one, else the rows shown. Runs once at a time.
    QCoro::Task<void> selectAll()
    {
        if (_selectingAll) {
            co_return;
        }
        if (!_selectAllIds) {
            for (const Row& row : shownRows()) {
                _selection.add(idOf(row));
            }
            rowsChanged = true;
            refreshAll();
            co_return;
        }
        QPointer<MyController> alive(_owner);
        const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
        _selectingAll = true;
        refreshAll();
        const QString search = _search;
        try {
            const auto selectAllIds = _selectAllIds;
            const QList<Id> ids = co_await selectAllIds();
            if (!alive) {
                co_return;
            }
            for (const Id& id : ids) {
                _selection.add(id);
                if (!search.isEmpty() && search == _search) {
                    _matched.insert(id);
                }
            }
            _allSelected = true;
        } catch (...) {
            if (!alive) {
                co_return;
            }
            for (const Row& row : shownRows()) {
                _selection.add(idOf(row));
            }
            showListFailure(seen, _selectAllErrorKey);
        }
        _selectingAll = false;
        rowsChanged = true; // the rows take their checks from the selection
        refreshAll();
    }

    // Deselect-all: a server-searched list empties the selection (also
    // what the search hides); under a local filter it deselects the rows
    // shown.
    void deselectAllFiltered() override
    {
        if (!_localFilter) {
            _selection.clear();
        } else {
            _selection.removeIf([this](const Id& id) { return searchShows(id); });
        }
        _allSelected = false;
        rowsChanged = true;
        refreshAll();
    }

    // A list whose search or filter the client applies (a local filter, a
    // shown rule): the selected rows it no longer shows leave the selection,
    // so that the selection is what the list shows and its actions take.
    // Call after the screen's own filter changed.
    void dropHiddenFromSelection()
    {
        _selection.removeIf([this](const Id& id) { return !searchShows(id); });
    }

    void clearSelection()
    {
        if (_selection.isEmpty() && !_allSelected) {
            return;
        }
        _selection.clear();
        _allSelected = false;
        refreshAll();
    }

    // Busy marks: per row, and for the whole list.
    bool isBusy(const Id& id) const { return _busy.contains(id); }
    bool hasBusyRows() const { return !_busy.isEmpty(); }
    bool isListBusy() const override { return !_busy.isEmpty() || _listBusy > 0; }
    bool isBulkRunning() const { return _bulkRunning; }

    void beginBusy(const Id& id)
    {
        _busy.begin(id);
        refreshAll();
    }
    void endBusy(const Id& id)
    {
        _busy.end(id);
        refreshAll();
    }
    void beginListBusy()
    {
        ++_listBusy;
        refreshAll();
    }
    void endListBusy()
    {
        _listBusy = std::max(0, _listBusy - 1);
        refreshAll();
    }

    // The number of rows bulkIds() gives: what a toolbar that acts on them
    // counts, and what its confirmations name.
    int bulkCount() const override { return int(bulkIds().size()); }

    // A refresh left selected rows past its first page, and the service is
    // being asked whether they still exist (see the class comment).
    bool isSelectionBeingChecked() const override
    {
        return _checkedGeneration && isCurrentListGeneration(*_checkedGeneration) && !_unconfirmed.isEmpty();
    }

    bool isSelectionCheckFailed() const override { return uncheckedTicks() > 0; }

    // Asks the service again about the selected rows a failed check left
    // unconfirmed.
    void checkSelectionAgain() override
    {
        if (!isSelectionCheckFailed()) {
            return;
        }
        _checkFailedGeneration.reset();
        _checkedGeneration = listGeneration();
        refreshAll();
        detachTask(confirmSelection(listGeneration()));
    }

    // Bulk operations act on the selected rows the list shows: without a
    // search every selected row but one the shown rule refuses, else the
    // selected rows among the rows loaded for the search and the ids its
    // select-all found; under a local filter, the selected rows shown. None
    // while the selected rows past the first page are being checked; none
    // of those a failed check left unconfirmed.
    QList<Id> bulkIds() const
    {
        if (isSelectionBeingChecked()) {
            return {};
        }
        if (_search.isEmpty() && !_localFilter && !_shownRule && !checkFailed()) {
            return _selection.ids();
        }
        QList<Id> ids;
        for (const Id& id : _selection.ids()) {
            if (bulkTakes(id)) {
                ids.append(id);
            }
        }
        return ids;
    }

    // What follows a successful bulk call while its rows are still busy
    // (empty: nothing).
    using AfterBulk = std::function<QCoro::Task<void>()>;
    AfterBulk reloadAfterBulk()
    {
        return [this] { return reload(); };
    }

    // Runs one bulk call (one request or one batch) over bulkIds(): nothing
    // when there are none or another bulk call runs. The rows are busy for
    // the whole run. On success `report` says the service's answer, the ids
    // sent leave the selection and `after` runs; a failure is said with
    // `errorKey` and the selection stays. What it says is said to the user
    // who asked whatever became of the owner (within the scope of the
    // moment it started): `report` touches nothing of the owner, which
    // `after` alone does, while the owner is there. Answers whether the
    // call succeeded.
    QCoro::Task<bool> runBulk(std::function<QCoro::Task<ListBulkResult>(QList<Id>)> call, BulkReport report,
                              QString errorKey, AfterBulk after)
    {
        return runBulkOn(bulkIds(), std::move(call), std::move(report), std::move(errorKey), std::move(after));
    }

    // runBulk over `ids`: bulkIds() less what the screen leaves out. An id
    // of a row the list does not show (one the search or a filter hides) is
    // not sent; nothing is sent while one of them is a selected row being
    // checked with the service. The selected rows a failed check left
    // unconfirmed are not sent, and the action says so.
    QCoro::Task<bool> runBulkOn(QList<Id> ids, std::function<QCoro::Task<ListBulkResult>(QList<Id>)> call,
                                BulkReport report, QString errorKey, AfterBulk after)
    {
        if (const int unchecked = uncheckedTicks(); unchecked > 0) {
            AppTooltipNotifier::instance().showMade(
                AppMessageStatus::warn,
                [unchecked] {
                    return Translator::translate(TR_KEY("table_ticks_left_out"),
                                                 {{QStringLiteral("count"), unchecked}});
                },
                TR_KEY("table_ticks_left_out"));
        }
        ids.removeIf([this](const Id& id) { return !bulkTakes(id); });
        const bool waits = isSelectionBeingChecked()
                           && std::any_of(ids.cbegin(), ids.cend(), [this](const Id& id) { return _unconfirmed.contains(id); });
        if (ids.isEmpty() || _bulkRunning || waits) {
            co_return false;
        }
        QPointer<MyController> alive(_owner);
        const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
        _bulkRunning = true;
        _busy.begin(ids);
        refreshAll();
        bool ok = false;
        try {
            const ListBulkResult result = co_await call(ids);
            {
                const AppMessageScopeGuard within(said);
                if (report) {
                    report(result);
                }
            }
            ok = true;
            if (!alive) {
                co_return true;
            }
            for (const Id& id : ids) {
                _selection.remove(id);
            }
            _allSelected = false;
            if (after) {
                co_await after();
                if (!alive) {
                    co_return true;
                }
            }
        } catch (...) {
            showListFailure(said, errorKey);
            if (!alive) {
                co_return ok;
            }
        }
        _bulkRunning = false;
        _busy.end(ids);
        refreshAll();
        co_return ok;
    }

    // An `after` of a bulk call that only changes the list, at once.
    static AfterBulk afterBulkChanging(std::function<void()> change)
    {
        return [change] { return changedAtOnce(change); };
    }

    // One call on one row (or on a mark of its own, such as a create's):
    // `call` starts it (a task; its answer is not used). The row is busy
    // while it runs. On success `done` changes the rows while the owner is
    // there, and `report` says so; a failure is said with `errorKey`. What
    // it says is said to the user who asked whatever became of the owner
    // (within the scope of the moment it started): `report` touches nothing
    // of the owner. Answers whether the call succeeded.
    template <typename Call>
    QCoro::Task<bool> runRowCall(Id id, Call call, std::function<void()> done, std::function<void()> report,
                                 QString errorKey)
    {
        QPointer<MyController> alive(_owner);
        const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
        beginBusy(id);
        bool ok = false;
        try {
            co_await call();
            ok = true;
            {
                const AppMessageScopeGuard within(said);
                if (report) {
                    report();
                }
            }
            if (!alive) {
                co_return true;
            }
            if (done) {
                done();
            }
        } catch (...) {
            showListFailure(said, errorKey);
            if (!alive) {
                co_return ok;
            }
        }
        endBusy(id);
        co_return ok;
    }

    // The table's rows changed outside paging: it refills from rows().
    void rowsWereChanged()
    {
        ++_rowsRevision;
        rowsChanged = true;
    }
    // Rows were added after the loaded ones, from index `first` of rows()
    // on: the table appends the shown ones among them.
    void rowsWereAppended(qsizetype first)
    {
        ++_rowsRevision;
        rowsAppendedFrom = std::min(rowsAppendedFrom.value_or(first), first);
    }
    // The data changed on the service: the table pages from the first page.
    void requestReload() { reloadRequested = true; }

    void refreshTable() { _owner->update(views({_views.table, _views.dialogs})); }
    void refreshAll() { _owner->update(views({_views.table, _views.toolbar, _views.dialogs})); }

private:
    // Whether a bulk operation takes the id when it is selected: the list
    // shows its row, or may show it (a row select-all found on the service).
    bool bulkTakes(const Id& id) const
    {
        if (checkFailed() && _unconfirmed.contains(id)) {
            return false;
        }
        if (_search.isEmpty() && !_localFilter) {
            const Row* row = _shownRule ? _rows.find(id) : nullptr;
            return !row || _shownRule(*row);
        }
        return searchShows(id);
    }

    // Whether the current search is known to find the id: a row shown, or
    // what its select-all found.
    bool searchShows(const Id& id) const
    {
        if (_matched.contains(id)) {
            return true;
        }
        const Row* row = _rows.find(id);
        return row && (!_shownRule || _shownRule(*row)) && (!_localFilter || _localFilter(*row, _search));
    }

    // The selected ids a load of the current search speaks for: every one
    // when the service's pages are the whole list (no search, or a search
    // the client applies), else the ones the search was known to find (rows
    // loaded for it before, ids its select-all found).
    QList<Id> judgedSelection(const QSet<Id>& loadedBefore) const
    {
        if (_search.isEmpty() || _localFilter) {
            return _selection.ids();
        }
        QList<Id> judged;
        for (const Id& id : _selection.ids()) {
            if (loadedBefore.contains(id) || _matched.contains(id)) {
                judged.append(id);
            }
        }
        return judged;
    }

    // A first page has replaced the rows `loadedBefore`: the judged selected
    // rows it did not bring are gone when the list ends with it; when more
    // pages follow they wait for a later page, and the service is asked
    // about them (see confirmSelection).
    void settleSelection(const QSet<Id>& loadedBefore)
    {
        _unconfirmed.clear();
        for (const Id& id : judgedSelection(loadedBefore)) {
            if (!_rows.contains(id)) {
                _unconfirmed.insert(id);
            }
        }
        if (_unconfirmed.isEmpty()) {
            return;
        }
        if (!hasMorePages()) {
            dropUnconfirmed();
            return;
        }
        _checkedGeneration = listGeneration();
        detachTask(confirmSelection(listGeneration()));
    }

    // A later page came: once the list has ended, a selected row waiting
    // for a page that no page brought is gone.
    void settleSelectionAtTheEnd()
    {
        if (_unconfirmed.isEmpty()) {
            return;
        }
        const bool checked = isSelectionBeingChecked();
        _unconfirmed.removeIf([this](const Id& id) { return _rows.contains(id) || !_selection.contains(id); });
        if (!hasMorePages()) {
            dropUnconfirmed();
        }
        if (checked && !isSelectionBeingChecked()) {
            // The pages answered before the check did: the count is known.
            _owner->update(views({_views.toolbar, _views.dialogs}));
        }
    }

    // The check of the current load's selected rows past its first page
    // failed (the rows it left unconfirmed are in _unconfirmed).
    bool checkFailed() const
    {
        return _checkFailedGeneration && isCurrentListGeneration(*_checkFailedGeneration);
    }

    // The selected rows a failed check left unconfirmed.
    int uncheckedTicks() const
    {
        if (!checkFailed()) {
            return 0;
        }
        return int(std::count_if(_unconfirmed.cbegin(), _unconfirmed.cend(),
                                 [this](const Id& id) { return _selection.contains(id); }));
    }

    // The selected rows still waiting for a page leave the selection.
    void dropUnconfirmed()
    {
        const QSet<Id> gone = std::exchange(_unconfirmed, {});
        dropGone(gone);
    }

    void dropGone(const QSet<Id>& gone)
    {
        bool dropped = false;
        for (const Id& id : gone) {
            if (!_rows.contains(id) && _selection.remove(id)) {
                dropped = true;
            }
            _matched.remove(id);
        }
        if (dropped) {
            // No loaded row changes its check: the count and the open
            // confirmations do.
            _owner->update(views({_views.toolbar, _views.dialogs}));
        }
    }

    // Checks with the service the selected rows the first page of
    // `generation` did not bring: through its id list where the list has
    // one, else on the pages after the first. Those it does not have leave
    // the selection. When the check fails the rows stay selected, but
    // unconfirmed (checkFailed); when a newer load came, its own check
    // decides.
    QCoro::Task<void> confirmSelection(quint64 generation)
    {
        QPointer<MyController> alive(_owner);
        const auto fetch = _selectAllIds;
        std::optional<QSet<Id>> listed;
        try {
            if (fetch) {
                auto call = fetch();
                const QList<Id> known = co_await std::move(call);
                listed = QSet<Id>(known.cbegin(), known.cend());
            } else {
                auto walk = idsPastFirstPage(generation);
                listed = co_await std::move(walk);
            }
        } catch (...) {
            listed.reset();
        }
        if (!alive || !isCurrentListGeneration(generation)) {
            co_return;
        }
        _checkedGeneration.reset();
        if (!listed) {
            _checkFailedGeneration = generation;
        } else {
            QSet<Id> gone;
            for (const Id& id : std::as_const(_unconfirmed)) {
                if (!listed->contains(id)) {
                    gone.insert(id);
                }
            }
            _unconfirmed.subtract(gone);
            dropGone(gone);
        }
        // The count is shown again, whatever the answer, and the table says
        // whether ticks stay unconfirmed.
        refreshAll();
    }

    // The ids of the rows on the current search's pages after the first, read
    // page by page until every selected row waiting for a page is seen or
    // the pages end; what was read so far when a newer load comes.
    QCoro::Task<QSet<Id>> idsPastFirstPage(quint64 generation)
    {
        QPointer<MyController> alive(_owner);
        const PageFetch fetch = _searchIdsFetch ? _searchIdsFetch : _fetch;
        const QString search = _search;
        const int pageSize = _pageSize;
        QSet<Id> seen;
        for (int p = 2;; ++p) {
            auto call = fetch(p, pageSize, search);
            const ListFetch<Row> reply = co_await std::move(call);
            if (!alive || !isCurrentListGeneration(generation)) {
                co_return seen;
            }
            for (const Row& row : reply.items) {
                seen.insert(idOf(row));
            }
            const bool allSeen = std::all_of(_unconfirmed.cbegin(), _unconfirmed.cend(),
                                             [&seen](const Id& id) { return seen.contains(id); });
            if (allSeen || reply.items.isEmpty() || p >= reply.totalPages) {
                co_return seen;
            }
        }
    }

    enum class FirstPage { taken, overtaken, failed, ownerGone };

    // The first page of the search for the load of `generation`. While that
    // load is the newest, its rows and paging replace the loaded ones, the
    // selection is held against them (against `loadedBefore` as the rows it
    // replaces, or the rows loaded when it comes) and its failure is shown
    // with the reload key (not when `silent`); the answer of an overtaken
    // load, rows or failure, is dropped.
    QCoro::Task<FirstPage> takeFirstPage(quint64 generation, bool silent, std::optional<QSet<Id>> loadedBefore)
    {
        QPointer<MyController> alive(_owner);
        const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
        std::optional<ListFetch<Row>> reply;
        std::exception_ptr failure;
        try {
            const auto fetch = _fetch;
            auto call = fetch(1, _pageSize, _search);
            ListFetch<Row> answer = co_await std::move(call);
            reply = std::move(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive) {
            co_return FirstPage::ownerGone;
        }
        if (!isCurrentListGeneration(generation)) {
            co_return FirstPage::overtaken;
        }
        if (failure) {
            if (!silent) {
                showListFailure(seen, _reloadErrorKey, failure);
            }
            co_return FirstPage::failed;
        }
        takePaging(*reply);
        const QSet<Id> replaced = loadedBefore ? *loadedBefore : _rows.ids();
        _rows.assign(reply->items);
        ++_rowsRevision;
        firstPageFailed = false;
        settleSelection(replaced);
        co_return FirstPage::taken;
    }

    static QStringList views(std::initializer_list<QString> ids)
    {
        QStringList named;
        for (const QString& id : ids) {
            if (!id.isEmpty()) {
                named << id;
            }
        }
        return named;
    }

    // Says a failure within `said`: a view's (a load) to nobody once its
    // workspace was left, an operation's to its user.
    static void showListFailure(const AppMessageScope& said, const QString& fallbackKey,
                                std::exception_ptr error = std::current_exception())
    {
        const AppMessageScopeGuard within(said);
        if (fallbackKey.isEmpty()) {
            AppTooltipNotifier::instance().showErrorFromException(error);
        } else {
            AppTooltipNotifier::instance().showErrorFromException(error, fallbackKey);
        }
    }

    static QCoro::Task<void> changedAtOnce(std::function<void()> change)
    {
        change();
        co_return;
    }

    void forgetRows()
    {
        page = 0;
        total = 0;
        totalPages = 0;
        _rows.clear();
        ++_rowsRevision;
    }

    QList<Row> shownByRule(QList<Row> rows) const
    {
        if (_shownRule) {
            rows.removeIf([this](const Row& row) { return !_shownRule(row); });
        }
        return rows;
    }

    void takePaging(const ListFetch<Row>& reply)
    {
        page = reply.page;
        total = int(reply.total);
        totalPages = reply.totalPages;
    }

    MyController* _owner;
    Views _views;
    int _pageSize;
    PageFetch _fetch;
    PageFetch _searchIdsFetch;
    QString _reloadErrorKey;
    IdsFetch _selectAllIds;
    QString _selectAllErrorKey;

    ListRows<Row, Id> _rows;
    quint64 _rowsRevision = 0;
    QString _search;
    bool _searchAsTyped = false;
    std::function<bool(const Row&, const QString&)> _localFilter;
    std::function<bool(const Row&)> _shownRule;
    bool _loading = false;
    bool _loadingMore = false;
    ListSelection<Id> _selection;
    // Ids select-all found for the current search beyond the loaded rows.
    QSet<Id> _matched;
    // Selected ids the last first page did not bring though it speaks for
    // them: they wait for a later page or the service's answer.
    QSet<Id> _unconfirmed;
    // The load whose selected rows past its first page are being checked
    // with the service; none when no check runs.
    std::optional<quint64> _checkedGeneration;
    // The load whose check of those rows failed.
    std::optional<quint64> _checkFailedGeneration;
    bool _selectingAll = false;
    bool _allSelected = false;
    ListBusyMarks<Id> _busy;
    int _listBusy = 0;
    bool _bulkRunning = false;
};
