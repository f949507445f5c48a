#pragma once

#include "ui/kit/table/generic_table_column.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_row.h"
#include "ui/kit/kit_deferred_call.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class TableScrollController;

// The handle through which a table's owner works on the rows the grid
// shows: read them, replace them, read the current cell, restart the
// infinite scroll. Row changes reach the view at once; listeners of
// changed() hear about them once, after the current event.
class GenericTableStateManager : public QObject
{
    Q_OBJECT

public:
    struct Cell
    {
        int row = -1;
        int column = -1;
    };

    explicit GenericTableStateManager(GenericTableModel* model, QObject* parent = nullptr);

    GenericTableModel* model() const { return _model; }
    const QList<GenericTableRow>& rows() const;
    const QList<GenericTableColumn>& columns() const;

    void removeAllRows();
    void insertRows(int index, const QList<GenericTableRow>& rows);
    void appendRows(const QList<GenericTableRow>& rows);

    // Tells the listeners after the current event; several calls in one
    // event make one notification.
    void notifyListeners();

    // The cell that was activated last, while its event is handled.
    std::optional<Cell> currentCell() const { return _currentCell; }
    void setCurrentCell(std::optional<Cell> cell) { _currentCell = cell; }
    void clearCurrentCell();

    // The body's vertical scroll position; nothing while no view shows it.
    TableScrollController* verticalScroll() const { return _scroll; }
    void setVerticalScroll(TableScrollController* scroll) { _scroll = scroll; }

    // The column-filter event: a grid-paged table starts its paging again
    // from the first page.
    void addColumnFilterEvent();

    // The grid's own loading indicator (grid-paged tables).
    bool showLoading() const { return _showLoading; }
    void setShowLoading(bool show);

Q_SIGNALS:
    void changed();
    void columnFilterSet();
    void currentCellCleared();
    void showLoadingChanged(bool show);

private:
    QPointer<GenericTableModel> _model;
    TableScrollController* _scroll = nullptr;
    std::optional<Cell> _currentCell;
    KitDeferredCall _notifyCall;
    bool _showLoading = false;
};
