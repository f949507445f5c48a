#pragma once

#include "ui/kit/table/generic_table_column.h"
#include "ui/kit/table/generic_table_events.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_row.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

// Everything an owner sets on a GenericTable. The owner passes a new set
// whenever its state changes (GenericTable::update); the table compares it
// with the previous one and touches the grid only where something changed.
struct GenericTableParams
{
    // Key of the saved column widths ("table_column_widths_" + tableId).
    QString tableId{};
    QList<GenericTableColumn> columns{};
    // Owner-paged: the rows loaded so far. Grid-paged: empty.
    QList<GenericTableRow> rows{};
    // Preferred height when the parent leaves the height open.
    int height = 600;
    // The first page is loading.
    bool loading = false;
    // The owner runs an operation: toolbar ring, refresh disabled.
    bool busy = false;
    // Translation keys of the search hint and the empty text.
    QString searchHint{};
    QString emptyText{};
    // Every edit of the search field, with the whole text (owners debounce).
    std::function<void(const QString&)> onSearchChanged{};
    std::function<QCoro::Task<void>()> onRefresh{};
    // A failed refresh or page of the grid; without it the error is shown
    // through the notifier.
    std::function<void(std::exception_ptr)> onError{};
    // Owner-paged: the owner's last load of its rows failed. The table says
    // that the list could not be loaded (its retry bar; never the empty
    // text), and the retry runs onRefresh. Rows still passed (a reload that
    // failed) stay shown. Not used in grid-paged mode, where the table
    // knows of its own failures.
    bool loadFailed = false;
    // Owner-paged: asked to load the next page.
    std::function<void()> onLoadMore{};
    bool hasMore = false;
    bool loadingMore = false;
    bool showToolbar = true;
    bool showRefresh = true;
    int rowHeight = 48;
    std::function<void(const GenericTableLoadedEvent&)> onLoaded{};
    std::function<void(const GenericTableRowCheckedEvent&)> onRowChecked{};
    // A click on a cell; when given, cells outside "check", "action" and
    // "documents" show the hand cursor.
    std::function<void(const GenericTableActiveCellEvent&)> onActiveCellChanged{};
    GenericTableRowColor rowColor{};
    GenericTableCellColor cellColor{};
    // Shown at the end of the search field (a counter); the table takes it.
    QPointer<QWidget> toolbarTrailing{};
    // Shown above the toolbar; the table takes it.
    QPointer<QWidget> headerView{};
    // Grid-paged mode: the table loads its pages from this source.
    GenericTablePageSource infiniteScroll{};
    // A new value clears the checked rows.
    std::optional<int> selectionResetKey{};
    // A new value (once the grid is shown) restarts grid paging from page 1.
    std::optional<int> reloadKey{};
    // Checked rows are shown before the others.
    bool checkedRowsOnTop = false;
};
