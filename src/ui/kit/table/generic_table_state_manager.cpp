/*
 * Passes an owner's row operations on to the table model and turns its other requests into
 * signals. The model is held weakly: once it is gone, reads give empty lists and row changes do
 * nothing. Row changes do not raise changed() here; the owner asks for that with
 * notifyListeners().
 */
#include "ui/kit/table/generic_table_state_manager.h"

#include "ui/kit/table/generic_table_model.h"


namespace {
// The getters return references, so the fallback lists must outlive the call.
const QList<GenericTableRow> kNoRows;
const QList<GenericTableColumn> kNoColumns;
} // namespace

GenericTableStateManager::GenericTableStateManager(GenericTableModel* model, QObject* parent)
    : QObject(parent)
    , _model(model)
    , _notifyCall(this, [this] { Q_EMIT changed(); })
{
}

const QList<GenericTableRow>& GenericTableStateManager::rows() const
{
    return _model ? _model->rows() : kNoRows;
}

const QList<GenericTableColumn>& GenericTableStateManager::columns() const
{
    return _model ? _model->columns() : kNoColumns;
}

void GenericTableStateManager::removeAllRows()
{
    if (_model) {
        _model->removeAllRows();
    }
}

void GenericTableStateManager::insertRows(int index, const QList<GenericTableRow>& rows)
{
    if (_model) {
        _model->insertRowsAt(index, rows);
    }
}

void GenericTableStateManager::appendRows(const QList<GenericTableRow>& rows)
{
    if (_model) {
        _model->appendRows(rows);
    }
}

void GenericTableStateManager::notifyListeners()
{
    _notifyCall.request();
}

void GenericTableStateManager::clearCurrentCell()
{
    // Reset before the signal, so listeners already find no current cell.
    _currentCell.reset();
    Q_EMIT currentCellCleared();
}

void GenericTableStateManager::addColumnFilterEvent()
{
    Q_EMIT columnFilterSet();
}

void GenericTableStateManager::setShowLoading(bool show)
{
    if (_showLoading == show) {
        return;
    }
    _showLoading = show;
    Q_EMIT showLoadingChanged(show);
}

#include "moc_generic_table_state_manager.cpp"
