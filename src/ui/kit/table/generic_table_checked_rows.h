#pragma once

#include "ui/kit/table/generic_table_events.h"
#include "ui/kit/table/generic_table_row.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The checked rows of a table, by row key, in the order in which they were
// checked. The cache outlives pages, searches and reloads: a checked row is
// kept (and can be shown on top) even when the current rows do not hold it.
class GenericTableCheckedRows
{
public:
    // Without check support the cache stays empty and rows are never
    // reordered.
    void setEnabled(bool enabled);
    bool enabled() const { return _enabled; }

    bool isEmpty() const { return _order.isEmpty(); }
    int size() const { return int(_order.size()); }
    bool contains(const QString& rowKey) const { return _rows.contains(rowKey); }
    // The cached rows, in cache order.
    QList<GenericTableRow> rows() const;
    void clear();

    // Takes over the checked states of incoming rows: a checked row is stored
    // as a fresh copy (carrying its latest cells), an unchecked row's key is
    // removed.
    void syncFromIncomingRows(const QList<GenericTableRow>& rows);

    // The rows to show: with `checkedOnTop` and a non-empty cache, the cached
    // rows first, then every given row that is not cached; otherwise the
    // given list itself (shared, not copied).
    QList<GenericTableRow> rowsForDisplay(const QList<GenericTableRow>& rows, bool checkedOnTop);

    // Applies a check event. `allSource` gives the rows an "all checked"
    // event covers.
    void handleRowChecked(const GenericTableRowCheckedEvent& event, const QList<GenericTableRow>& allSource);

    // Same number of rows with the same row keys in the same order.
    static bool sameRowOrder(const QList<GenericTableRow>& a, const QList<GenericTableRow>& b);
    // Same order, same checked states, and for every field of a's rows the
    // same cell values (a missing cell counts as no value).
    static bool sameRowData(const QList<GenericTableRow>& a, const QList<GenericTableRow>& b);

private:
    void store(const GenericTableRow& row);
    void remove(const QString& key);

    bool _enabled = false;
    QStringList _order;
    QHash<QString, GenericTableRow> _rows;
};
