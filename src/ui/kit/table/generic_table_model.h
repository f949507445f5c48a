#pragma once

#include "ui/kit/table/generic_table_column.h"
#include "ui/kit/table/generic_table_row.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include <functional>
#include <optional>

using GenericTableRowColor = std::function<std::optional<QColor>(const GenericTableRow& row, int rowIndex)>;
using GenericTableCellColor = std::function<std::optional<QColor>(const GenericTableColumn& column, int rowIndex)>;

// The rows and columns a data table shows. Cells are read by field name;
// a column's renderer may supply any role, otherwise the value is shown as
// plain text. The check-box column reports Qt::CheckStateRole and is the
// only editable part: a toggle raises rowCheckToggled.
class GenericTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        ValueRole = Qt::UserRole + 1, // the raw cell value
        RowKeyRole,                   // GenericTableRow::rowKey()
        CellPaddingRole,              // QMargins of the column's cell inset
        TitlePaddingRole,             // QMargins of the column's title inset (header)
        FieldRole,                    // the column's field (header)
        RowCheckColumnRole,           // bool: the column carries the check boxes (header)
    };

    explicit GenericTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<GenericTableColumn>& columns() const { return _columns; }
    const QList<GenericTableRow>& rows() const { return _rows; }
    const GenericTableRow& rowAt(int row) const { return _rows.at(row); }
    int checkColumn() const { return _checkColumn; }
    int columnOfField(const QString& field) const;

    // A new column set (the views reset their sections).
    void setColumns(const QList<GenericTableColumn>& columns);
    // Titles, renderers and insets of the same fields, in place.
    void updateColumns(const QList<GenericTableColumn>& columns);

    // Replaces the rows with the smallest change the views can follow: rows
    // appended or removed at the end are inserted or removed, changed rows
    // of an unchanged order are updated in place; anything else resets.
    void setRows(const QList<GenericTableRow>& rows);
    void appendRows(const QList<GenericTableRow>& rows);
    void insertRowsAt(int index, const QList<GenericTableRow>& rows);
    void removeAllRows();
    // Sets every row's checked state (the header check box).
    void setAllChecked(bool checked);

    // Colour callbacks, read on every paint (views repaint to apply them).
    void setRowColor(GenericTableRowColor rowColor);
    void setCellColor(GenericTableCellColor cellColor);

Q_SIGNALS:
    void rowCheckToggled(int row, bool checked);

private:
    QVariant rendered(int row, int column, int role) const;
    void updateCheckColumn();
    // The header's check box is drawn from the rows: it is told of every
    // change that can change how many are checked.
    void checkedRowsChanged();

    QList<GenericTableColumn> _columns;
    QList<GenericTableRow> _rows;
    int _checkColumn = -1;
    GenericTableRowColor _rowColor;
    GenericTableCellColor _cellColor;
};
