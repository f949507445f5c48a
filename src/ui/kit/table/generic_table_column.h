#pragma once

#include "ui/kit/table/generic_table_row.h"

#include <QMargins>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;
struct GenericTableColumn;

// What a cell renderer is given.
struct GenericTableRendererContext
{
    const GenericTableRow& row;
    const GenericTableColumn& column;
    int rowIndex;
    QVariant value; // the row's cell for the column's field
};

// Data of one cell for an item role (Qt::DisplayRole, Qt::ForegroundRole,
// Qt::DecorationRole, Qt::ToolTipRole, Qt::FontRole ...). An invalid result
// falls back to the default: the cell's value as plain text.
using GenericTableRenderer = std::function<QVariant(const GenericTableRendererContext&, int role)>;

// Builds a widget for one cell (action buttons, avatars, links). The table
// creates these only for the rows in view and drops them when the rows
// scroll away, so a long table stays fast.
using GenericTableCellWidgetBuilder = std::function<QWidget*(const GenericTableRendererContext&, QWidget* parent)>;

struct GenericTableColumn
{
    QString field{};
    QString title{};
    double width = 150;
    double minWidth = 80;
    std::optional<QMargins> titlePadding{};
    std::optional<QMargins> cellPadding{};
    GenericTableRenderer renderer{};
    GenericTableCellWidgetBuilder cellWidget{};
    bool enableRowChecked = false; // the column carries the row check boxes
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The renderer of a column whose cell widget shows all there is: no text
// under the widget.
inline QVariant genericTableNoText(const GenericTableRendererContext&, int role)
{
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

// Columns whose cells never show the hand cursor: the owner keeps its check
// boxes, action buttons and document links there.
inline bool genericTableColumnIsPassive(const QString& field)
{
    return field == QLatin1String("check") || field == QLatin1String("action") || field == QLatin1String("documents");
}
