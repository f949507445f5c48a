#pragma once

#include "ui/kit/table/generic_table_checked_rows.h"
#include "ui/kit/table/generic_table_load_more.h"
#include "ui/kit/table/generic_table_params.h"

#include <QPointer>
#include <QWidget>

class GenericTableBusyOverlay;
class GenericTableInfiniteScroll;
class GenericTableModel;
class GenericTableSearchField;
class GenericTableStateManager;
class GenericTableView;
class KitIconButton;
class KitProgressRing;
class MyCard;
class MyText;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// The server-paged table of every list screen: a card with an optional
// header view, a toolbar (search field, busy ring, trailing counter,
// refresh) and the grid, or a loading or empty state in its place.
//
// Two paging modes:
// - owner-paged: the owner loads pages itself and passes the rows loaded so
//   far with its flags; the table asks for the next page (onLoadMore) when
//   the body is scrolled to within 240 px of its end or the rows do not
//   fill it, once per page;
// - grid-paged: the owner passes a page source (infiniteScroll); the table
//   loads its pages itself and drops a page that answers after a newer
//   request (a new search, a reload).
//
// Checked rows are kept by row key across pages, searches and reloads and
// can be shown on top. Column widths the user drags are kept across
// rebuilds and saved per table id; a saved width below the column's
// minimum is ignored.
class GenericTable : public QWidget
{
    Q_OBJECT

public:
    enum class State { loading, empty, grid };

    explicit GenericTable(GenericTableParams params, QWidget* parent = nullptr);
    ~GenericTable() override;

    // The owner's rebuild with its current state.
    void setParams(GenericTableParams params);
    const GenericTableParams& params() const { return _params; }

    // Shorthands for one change of the parameters.
    void setRows(const QList<GenericTableRow>& rows);
    void setColumns(const QList<GenericTableColumn>& columns);
    void setLoading(bool loading);
    void setLoadingMore(bool loadingMore);
    void setHasMore(bool hasMore);
    void setBusy(bool busy);
    // Owner-paged: the next page of the rows passed so far. Costs in
    // proportion to the page, where passing the whole grown list compares
    // every row already shown. A page that holds a checked row, while
    // checked rows are shown on top, reorders the rows as setRows would.
    void appendRows(const QList<GenericTableRow>& page);

    State state() const { return _state; }
    GenericTableView* view() const { return _view; }
    GenericTableModel* model() const { return _model; }
    GenericTableStateManager* stateManager() const { return _stateManager; }
    GenericTableSearchField* searchField() const { return _search; }
    QLineEdit* searchEdit() const;
    KitIconButton* refreshButton() const { return _refresh; }
    QWidget* toolbar() const { return _toolbar; }
    MyText* emptyText() const { return _emptyLabel; }
    GenericTableBusyOverlay* loadingMoreOverlay() const { return _loadingMoreOverlay; }
    GenericTableInfiniteScroll* infiniteScroll() const { return _infinite; }
    const GenericTableCheckedRows& checkedRows() const { return _checked; }
    bool isGridReady() const { return _gridReady; }
    // The footer that offers to load a failed page again (hidden otherwise).
    QWidget* retryBar() const { return _retryBar; }
    void retryFailedPage();
    // Grid-paged: the owner's own load of the first page failed and the
    // owner has said why. The table shows that the list could not be loaded
    // (never the empty text), and its retry asks the page source for the
    // first page. The owner's next rows (a refill) end that state.
    void showFirstPageFailed();

    // Builds the widgets of widget-rendered cells again.
    void refreshCellWidgets();
    // Writes the current column widths now (otherwise shortly after a drag).
    void saveColumnWidths();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // setParams with one member of the current parameters changed.
    template <typename T>
    void setParam(T GenericTableParams::*member, T value);
    bool hasCheckSupport() const;
    // Hands a failed refresh or page to the owner, else to the notifier.
    void reportError(std::exception_ptr error);
    bool gridPaged() const { return bool(_params.infiniteScroll); }
    void syncColumns();
    QList<GenericTableColumn> withEdgeInsets(const QList<GenericTableColumn>& columns) const;
    void applySavedWidths();
    void pushRows(const QList<GenericTableRow>& rows);
    void afterRowsChanged();
    void reorderCheckedRows();
    void updateState();
    void maybeMount();
    void finishMount();
    void detach();
    void applyLook();
    void scheduleFillViewport();
    void fillViewportIfNeeded();
    void onScrollValue(int value);
    void onRowCheckToggled(int row, bool checked);
    void onAllCheckToggled(bool checked);
    void onCellClicked(const QModelIndex& index);
    void updateGridOverlays();
    void runRefresh();

    GenericTableParams _params;
    State _state = State::loading;

    QVBoxLayout* _cardLayout;
    MyCard* _card;
    QWidget* _headerHolder;
    QVBoxLayout* _headerLayout;
    QWidget* _toolbar;
    GenericTableSearchField* _search;
    KitIconButton* _refresh;
    QStackedWidget* _stack;
    QWidget* _loadingPage;
    QWidget* _emptyPage;
    MyText* _emptyLabel;
    QWidget* _gridPage;
    MyText* _noRowsLabel;
    GenericTableBusyOverlay* _loadingMoreOverlay;
    GenericTableBusyOverlay* _gridLoadingOverlay;

    GenericTableModel* _model;
    GenericTableView* _view;
    GenericTableStateManager* _stateManager;
    GenericTableInfiniteScroll* _infinite = nullptr;
    QWidget* _retryBar = nullptr;
    MyText* _retryText = nullptr;
    GenericTableCheckedRows _checked;
    GenericTableLoadMore _loadMore;

    QTimer* _metricsTimer;
    QTimer* _widthSaveTimer;
    bool _mounted = false;
    bool _gridReady = false;
    bool _applyingWidths = false;
    bool _reordering = false;
    bool _refreshRunning = false;
    int _lastScrollValue = 0;
    std::optional<int> _lastReloadKey;
};
