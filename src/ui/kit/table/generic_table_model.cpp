/*
 * Holds the table's columns and rows and answers the view's requests for them, letting a column's
 * renderer supply values per role. Row updates are announced as inserts, removals or changed spans
 * where possible, so the view can keep its selection and scroll position; a reset is used when the
 * column count or the order of kept rows differs. The header check box is not stored but counted
 * from the rows, and checkedRowsChanged() makes the header ask again after they change.
 */
#include "ui/kit/table/generic_table_model.h"

#include <algorithm>

GenericTableModel::GenericTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int GenericTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

int GenericTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_columns.size());
}

int GenericTableModel::columnOfField(const QString& field) const
{
    for (int i = 0; i < _columns.size(); ++i) {
        if (_columns.at(i).field == field) {
            return i;
        }
    }
    return -1;
}

QVariant GenericTableModel::rendered(int row, int column, int role) const
{
    const GenericTableColumn& col = _columns.at(column);
    // An invalid result means that the renderer has no say for this role; callers with a default
    // of their own then use it.
    if (!col.renderer) {
        return QVariant();
    }
    const GenericTableRow& r = _rows.at(row);
    const GenericTableRendererContext context{r, col, row, r.cell(col.field)};
    return col.renderer(context, role);
}

QVariant GenericTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size() || index.column() >= _columns.size()) {
        return QVariant();
    }
    const int row = index.row();
    const int column = index.column();
    const GenericTableColumn& col = _columns.at(column);
    const GenericTableRow& r = _rows.at(row);

    switch (role) {
    case Qt::DisplayRole: {
        // Check-box and widget columns show text only when the renderer gives one; the raw cell
        // value is not used as a fallback.
        if (col.enableRowChecked || col.cellWidget) {
            const QVariant custom = rendered(row, column, role);
            return custom.isValid() ? custom : QVariant();
        }
        const QVariant custom = rendered(row, column, role);
        if (custom.isValid()) {
            return custom;
        }
        const QVariant value = r.cell(col.field);
        return value.isNull() ? QString() : value.toString();
    }
    case Qt::CheckStateRole:
        if (col.enableRowChecked) {
            return r.checked() ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    case Qt::BackgroundRole: {
        // The first colour found wins: cell, then row, then renderer. An empty answer from one
        // passes the question on.
        if (_cellColor) {
            if (const auto color = _cellColor(col, row)) {
                return *color;
            }
        }
        if (_rowColor) {
            if (const auto color = _rowColor(r, row)) {
                return *color;
            }
        }
        return rendered(row, column, role);
    }
    case Qt::TextAlignmentRole: {
        const QVariant custom = rendered(row, column, role);
        return custom.isValid() ? custom : QVariant(int(col.alignment));
    }
    case ValueRole:
        return r.cell(col.field);
    case RowKeyRole:
        return r.rowKey();
    case CellPaddingRole:
        return QVariant::fromValue(col.cellPadding.value_or(QMargins(4, 0, 4, 0)));
    default:
        return rendered(row, column, role);
    }
}

bool GenericTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check state of the first check column can be written. A value equal to the present
    // one returns false below, without signals.
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= _rows.size()
        || index.column() != _checkColumn) {
        return false;
    }
    const bool checked = value.toInt() == Qt::Checked;
    GenericTableRow& r = _rows[index.row()];
    if (r.checked() == checked) {
        return false;
    }
    r.setChecked(checked);
    // The whole row is announced, since row colours and renderers receive the row and may depend
    // on its check mark.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), int(_columns.size()) - 1));
    checkedRowsChanged();
    Q_EMIT rowCheckToggled(index.row(), checked);
    return true;
}

QVariant GenericTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size()) {
        return QVariant();
    }
    const GenericTableColumn& col = _columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return col.title;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case TitlePaddingRole:
        return QVariant::fromValue(col.titlePadding.value_or(QMargins(4, 0, 4, 0)));
    case FieldRole:
        return col.field;
    case RowCheckColumnRole:
        return col.enableRowChecked;
    case Qt::CheckStateRole: {
        if (!col.enableRowChecked) {
            return QVariant();
        }
        const auto checkedCount = std::count_if(_rows.cbegin(), _rows.cend(),
                                                [](const GenericTableRow& r) { return r.checked(); });
        // Zero is tested first, so an empty table shows an unchecked box and not a checked one. Of
        // 3 rows, 2 checked give the partial state and 3 the checked one.
        if (checkedCount == 0) {
            return Qt::Unchecked;
        }
        return checkedCount == _rows.size() ? Qt::Checked : Qt::PartiallyChecked;
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags GenericTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == _checkColumn) {
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

void GenericTableModel::updateCheckColumn()
{
    _checkColumn = -1;
    for (int i = 0; i < _columns.size(); ++i) {
        // The first check column wins; with none, -1 stays and matches no valid index, so nothing
        // can be toggled.
        if (_columns.at(i).enableRowChecked) {
            _checkColumn = i;
            break;
        }
    }
}

void GenericTableModel::setColumns(const QList<GenericTableColumn>& columns)
{
    beginResetModel();
    _columns = columns;
    updateCheckColumn();
    endResetModel();
}

void GenericTableModel::updateColumns(const QList<GenericTableColumn>& columns)
{
    // A different column count needs a reset, because headerDataChanged and dataChanged cannot
    // express it. With the same count the view keeps its selection and scroll position.
    if (columns.size() != _columns.size()) {
        setColumns(columns);
        return;
    }
    _columns = columns;
    updateCheckColumn();
    if (!_columns.isEmpty()) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(_columns.size()) - 1);
        if (!_rows.isEmpty()) {
            Q_EMIT dataChanged(index(0, 0), index(int(_rows.size()) - 1, int(_columns.size()) - 1));
        }
    }
}

void GenericTableModel::setRows(const QList<GenericTableRow>& rows)
{
    // Implicitly shared lists with the same buffer and size hold the same rows, so there is
    // nothing to compare or announce.
    if (rows.constData() == _rows.constData() && rows.size() == _rows.size()) {
        return;
    }
    // One pass over the kept part: rows copied from the ones shown are
    // skipped at the cost of a pointer compare; the others must keep their
    // key (else the order changed) and are updated in place when changed.
    const qsizetype common = std::min(rows.size(), _rows.size());
    qsizetype firstChanged = -1;
    qsizetype lastChanged = -1;
    for (qsizetype i = 0; i < common; ++i) {
        const GenericTableRow& a = _rows.at(i);
        const GenericTableRow& b = rows.at(i);
        if (a.isCopyOf(b)) {
            continue;
        }
        // Going from keys A, B, C to A, C differs at index 1 and lands here; going to A, B is a
        // removal at the end, which is handled below without a reset.
        if (a.rowKey() != b.rowKey()) {
            // The order changed inside the kept part: start again.
            beginResetModel();
            _rows = rows;
            endResetModel();
            return;
        }
        if (a.checked() != b.checked() || !(a.cells() == b.cells())) {
            // One span covers the changes: if rows 2 and 5 changed, rows 2 to 5 are copied and
            // announced, including the unchanged ones between.
            if (firstChanged < 0) {
                firstChanged = i;
            }
            lastChanged = i;
        }
    }
    // Rows past the new end go before the updates are announced; the changed span lies within the
    // kept part, so its indexes stay valid.
    if (rows.size() < _rows.size()) {
        beginRemoveRows(QModelIndex(), int(rows.size()), int(_rows.size()) - 1);
        _rows.resize(rows.size());
        endRemoveRows();
    }
    for (qsizetype i = firstChanged; i >= 0 && i <= lastChanged; ++i) {
        _rows[i] = rows.at(i);
    }
    if (firstChanged >= 0 && !_columns.isEmpty()) {
        Q_EMIT dataChanged(index(int(firstChanged), 0), index(int(lastChanged), int(_columns.size()) - 1));
    }
    if (rows.size() > common) {
        // Append the tail only; the list's own growth keeps a run of pages
        // linear (an exact reserve here would copy every row each page).
        beginInsertRows(QModelIndex(), int(common), int(rows.size()) - 1);
        // Rows are copied, not the list shared, so the owner's next append
        // to its list does not copy everything it holds.
        for (qsizetype i = common; i < rows.size(); ++i) {
            _rows.append(rows.at(i));
        }
        endInsertRows();
    }
    checkedRowsChanged();
}

void GenericTableModel::appendRows(const QList<GenericTableRow>& rows)
{
    insertRowsAt(int(_rows.size()), rows);
}

void GenericTableModel::insertRowsAt(int at, const QList<GenericTableRow>& rows)
{
    if (rows.isEmpty()) {
        return;
    }
    // Out-of-range positions move to the nearest end. Inserting 3 rows at 2 announces 2 to 4,
    // because Qt's last index is inclusive.
    at = std::clamp(at, 0, int(_rows.size()));
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    // Default rows open the gap in one step, so the later rows shift once; the copy then fills it
    // before endInsertRows() lets the view read.
    _rows.insert(at, rows.size(), GenericTableRow());
    std::copy(rows.cbegin(), rows.cend(), _rows.begin() + at);
    endInsertRows();
    checkedRowsChanged();
}

void GenericTableModel::removeAllRows()
{
    // An empty table must return early, as the announced range would be 0 to -1.
    if (_rows.isEmpty()) {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, int(_rows.size()) - 1);
    _rows.clear();
    endRemoveRows();
    checkedRowsChanged();
}

void GenericTableModel::setAllChecked(bool checked)
{
    // A bulk change is announced as one block and without rowCheckToggled, which stands for a
    // single row.
    bool changed = false;
    for (GenericTableRow& r : _rows) {
        if (r.checked() != checked) {
            r.setChecked(checked);
            changed = true;
        }
    }
    if (changed && !_columns.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(int(_rows.size()) - 1, int(_columns.size()) - 1));
        checkedRowsChanged();
    }
}

void GenericTableModel::checkedRowsChanged()
{
    // The header's state is computed on request, so the view has to be told when to ask again;
    // without a check column there is nothing to refresh.
    if (_checkColumn >= 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, _checkColumn, _checkColumn);
    }
}

void GenericTableModel::setRowColor(GenericTableRowColor rowColor)
{
    // No change signal is sent here; the new colours apply when cells are next read.
    _rowColor = std::move(rowColor);
}

void GenericTableModel::setCellColor(GenericTableCellColor cellColor)
{
    _cellColor = std::move(cellColor);
}

#include "moc_generic_table_model.cpp"
