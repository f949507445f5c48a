#pragma once

#include "app/list/list_page.h"
#include "app/list/list_rights.h"
#include "app/list/list_search.h"
#include "ui/kit/table/generic_table_column.h"
#include "ui/kit/table/generic_table_events.h"
#include "ui/kit/table/generic_table_row.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class GenericTable;
class GenericTableStateManager;
class KitLoadFailed;
class ListTableController;
class MyText;
class QTimer;
class TableScrollController;
enum class ThemeMode;

// Values of one list table.
struct ListTableBoxOptions
{
    // Key of the saved column widths.
    QString tableId{};
    // The controller's view id of the table ("org_list_table").
    QString tableViewId{};
    // Fallback error key of a failed page (empty: the generic message). The
    // grid keeps its rows and offers to load the page again.
    QString pageErrorKey{};
    // Checked rows are shown before the others (among the rows the list
    // shows).
    bool checkedRowsFirst = false;
    // Preferred height when the parent leaves the height open.
    int height = 600;
    // Rows are shown checked when the controller has their id selected;
    // false: rows keep the checked state they were built with.
    bool rowsCheckedFromSelection = true;
    // The counter shows the rows loaded over the total; false: the rows
    // scrolled into view so far.
    bool counterCountsLoadedRows = false;
};

// The table of a list screen over the kit's server-paged table: it fetches
// pages from the screen's controller as the grid scrolls (a failed page,
// also a failed refresh, leaves the rows shown and the table's retry bar), debounces the
// search field (the list's search delay), keeps the counter of rows seen over the total,
// refills or restarts the grid on the controller's hand-off flags, turns
// check and tap events into controller calls, and re-measures 200 ms after
// the last change of the window's size.
//
// A screen's box supplies its columns, how a page and the shown rows become
// grid rows, the id of a checked row and what a tap does; it calls
// setUpTable() at the end of its constructor.
class ListTableBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSearchDelayMs = ListSearch::kDelayMs;
    static constexpr int kMetricsDelayMs = 200;
    static constexpr int kRowHeight = 48;

    ListTableBox(ListTableController* controller, ListTableBoxOptions options, QWidget* parent = nullptr);
    ~ListTableBox() override;

    GenericTable* table() const { return _table; }
    // The grid's handle, from the grid's loaded event on; null before.
    GenericTableStateManager* grid() const;
    const ListTableBoxOptions& options() const { return _options; }
    ListTableController* listController() const { return _controller; }
    // Whether a row or bulk action is offered: what the list's rights
    // allow (an action the member may not use is not shown).
    bool offers(ListRights::Action action) const;
    QString counterText() const { return _counterText; }
    MyText* counter() const { return _counter; }
    // Under the table while a check of ticks past the first page failed:
    // it says so, and its retry checks them again.
    KitLoadFailed* ticksUnchecked() const { return _ticksUnchecked; }

    // The counter: rows seen so far (by the scroll position) over `total`.
    static QString counterTextFor(int rows, int total, const TableScrollController* scroll, int rowHeight);

    // A column titled by `titleKey` (untitled for an empty key).
    static GenericTableColumn column(const QString& field, const QString& titleKey, double width, double minWidth);
    // The tick column, with the tick-all box in its header.
    static GenericTableColumn checkColumn();

    // Rebuilds the grid's rows from the controller's shown rows.
    void syncRowsToGrid();
    void updateCounter();
    // The column-filter event: the grid pages again from the first page
    // (the refresh of a list screen): the rows stay shown until it comes,
    // and a failure leaves them with the retry bar.
    void restartPaging();
    // The controller refreshed the table's view: busy state and hand-off.
    void onControllerUpdate();

Q_SIGNALS:
    void counterTextChanged(const QString& text);

protected:
    // Builds the table; call once at the end of the subclass's constructor.
    void setUpTable();

    virtual QList<GenericTableColumn> buildColumns() = 0;
    // One page from the controller (fetchPageForScroll), as grid rows;
    // failures are exceptions. The box may be gone when the controller
    // answers: check a QPointer to it before touching it after the await.
    virtual QCoro::Task<GenericTablePage> fetchRows(bool reset) = 0;
    // The controller's shown rows, as grid rows.
    virtual QList<GenericTableRow> shownRows() const = 0;
    // The controller's shown rows among its rows from index `first` on (the
    // rows its next page added), as grid rows; none: the box refills every
    // row instead.
    virtual std::optional<QList<GenericTableRow>> appendedRows(qsizetype first) const
    {
        Q_UNUSED(first)
        return std::nullopt;
    }
    // The id a one-row check event carries; default: the row's key.
    virtual QString checkedRowId(const GenericTableRow& row) const;
    // A tap on a row outside the "check", "action" and "documents" columns.
    virtual void rowTapped(const GenericTableRow& row) { Q_UNUSED(row) }
    // A change of the search field; default: debounced reset and restart.
    virtual void searchChanged(const QString& text);

    // Runs the controller's search after the debounce (also for tests).
    void applySearch(const QString& text);

    // The grid rows of one page from the controller, each made by `rowFor`.
    template <typename T, typename RowFor>
    static GenericTablePage pageOf(const ListPage<T>& page, RowFor rowFor)
    {
        GenericTablePage out;
        for (const T& item : page.items) {
            out.rows << rowFor(item);
        }
        out.isLast = page.isLast;
        return out;
    }

    // The page of a list whose search the client applies to the loaded rows
    // (a list state with a local filter, paged by its `loadFirst` and
    // `loadMore`): after a reset every shown row, else the shown rows the
    // next page added. `rowsFor` makes grid rows of the list's rows. A next
    // page the list did not load (a load of its own runs, or the page
    // failed) ends this run of paging: the list's next hand-off of its rows
    // takes it up again, rather than the grid asking again at once.
    template <typename List, typename RowsFor>
    QCoro::Task<GenericTablePage> localFilterPage(List* list, bool reset, RowsFor rowsFor)
    {
        QPointer<ListTableBox> self(this);
        QPointer<QObject> alive(list);
        if (reset) {
            // The list loads its first page as it opens: the grid's first
            // fill takes what that load brings (its hand-off fills the grid
            // while it runs, a failure offers the retry) rather than asking
            // the service the same again.
            if (!std::exchange(_ownLoadTaken, true) && (list->isLoading() || list->page > 0)) {
                const bool running = list->isLoading();
                forgetHandedRows(*list);
                co_return GenericTablePage{rowsFor(list->shownRows()), running || !list->hasMorePages()};
            }
            co_await list->loadFirst();
            if (!self || !alive) {
                co_return GenericTablePage{{}, true};
            }
            co_return GenericTablePage{rowsFor(list->shownRows()), !list->hasMorePages()};
        }
        // The next page only appends to the rows: the new ones are those
        // after the rows loaded now.
        const qsizetype loadedBefore = list->rows().size();
        const int pageBefore = list->page;
        const quint64 generation = list->listGeneration();
        co_await list->loadMore();
        if (!self || !alive) {
            co_return GenericTablePage{{}, true};
        }
        // The page goes to the grid here, not through the hand-off.
        list->rowsAppendedFrom.reset();
        if (list->page == pageBefore || !list->isCurrentListGeneration(generation)) {
            co_return GenericTablePage{{}, true};
        }
        co_return GenericTablePage{rowsFor(list->shownRows(loadedBefore)), !list->hasMorePages()};
    }
    // The grid has loaded (its handle is known from here on).
    virtual void gridLoaded() {}
    // The rowsChanged hand-off, just before the rows are rebuilt (drop
    // per-row caches here).
    virtual void rowsWillSync() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<GenericTablePage> fetchPage(std::optional<GenericTableRow> lastRow);
    void onLoaded(const GenericTableLoadedEvent& event);
    void onRowChecked(const GenericTableRowCheckedEvent& event);
    void onActiveCellChanged(const GenericTableActiveCellEvent& event);
    void onThemeOrLanguage();
    void afterFrame(std::function<void()> step);
    void remeasure();
    void markChecked(QList<GenericTableRow>& rows) const;
    // A page that carries every shown row of `list` comes: the rows the list
    // handed over before leave the grid and any hand-off waiting is done.
    void forgetHandedRows(ListTableController& list);
    // Appends the controller's rows from index `first` on (all rows when the
    // box cannot tell them apart).
    void appendRowsToGrid(qsizetype first);
    void putCheckedFirst();
    void setCounterText(const QString& text);

    ListTableController* _controller;
    QPointer<QObject> _controllerObject;
    ListTableBoxOptions _options;
    GenericTable* _table = nullptr;
    QPointer<GenericTableStateManager> _grid;
    MyText* _counter = nullptr;
    KitLoadFailed* _ticksUnchecked = nullptr;
    QString _counterText = QStringLiteral("0 / 0");
    // The grid's first fill has taken the rows of the list's own first load.
    bool _ownLoadTaken = false;
    QTimer* _metricsTimer;
    // The theme and the language the rows were drawn in: the rows' colours
    // and their translated cells are made with the rows.
    std::optional<ThemeMode> _drawnTheme;
    QString _drawnLanguage;
};
