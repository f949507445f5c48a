/*
 * Caches checked rows in a hash from row key to row copy, beside a list of keys that holds the
 * order. Storing, removing and clearing change both together, so a key is in both or in neither.
 * Incoming rows and check events feed the cache, and rowsForDisplay() merges it with the current
 * rows. Two static comparisons tell whether two row lists differ in order or in data.
 */
#include "ui/kit/table/generic_table_checked_rows.h"

void GenericTableCheckedRows::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (!enabled) {
        clear();
    }
}

QList<GenericTableRow> GenericTableCheckedRows::rows() const
{
    QList<GenericTableRow> out;
    out.reserve(_order.size());
    for (const QString& key : _order) {
        out.append(_rows.value(key));
    }
    return out;
}

void GenericTableCheckedRows::clear()
{
    _order.clear();
    _rows.clear();
}

void GenericTableCheckedRows::store(const GenericTableRow& row)
{
    const QString& key = row.rowKey();
    // A key already held keeps its place and only its copy is replaced, so checking a row again
    // does not move it.
    if (!_rows.contains(key)) {
        _order.append(key);
    }
    _rows.insert(key, row.checkedCopy());
}

void GenericTableCheckedRows::remove(const QString& key)
{
    if (_rows.remove(key) > 0) {
        _order.removeOne(key);
    }
}

void GenericTableCheckedRows::syncFromIncomingRows(const QList<GenericTableRow>& rows)
{
    if (!_enabled) {
        clear();
        return;
    }
    // Rows absent from the list are left alone, which is how checks outlive a page or a search. If
    // a key occurs twice, the later row decides.
    for (const GenericTableRow& row : rows) {
        if (row.checked()) {
            store(row);
        } else if (!_rows.isEmpty()) {
            remove(row.rowKey());
        }
    }
}

QList<GenericTableRow> GenericTableCheckedRows::rowsForDisplay(const QList<GenericTableRow>& rows, bool checkedOnTop)
{
    if (!_enabled) {
        return rows;
    }
    // Runs before the early return below, so the cache stays current even when checked rows are
    // not shown on top.
    syncFromIncomingRows(rows);
    if (!checkedOnTop || _rows.isEmpty()) {
        return rows;
    }
    // With C and A cached in that order and rows A, B, C, D, the result is C, A, B, D. A cached
    // row that is not among the given rows still comes first.
    QList<GenericTableRow> out = this->rows();
    out.reserve(out.size() + rows.size());
    for (const GenericTableRow& row : rows) {
        if (!_rows.contains(row.rowKey())) {
            out.append(row);
        }
    }
    return out;
}

void GenericTableCheckedRows::handleRowChecked(const GenericTableRowCheckedEvent& event,
                                               const QList<GenericTableRow>& allSource)
{
    if (!_enabled) {
        return;
    }
    if (event.allRows) {
        if (event.checked) {
            for (const GenericTableRow& row : allSource) {
                store(row);
            }
        } else {
            // Drops cached rows outside allSource too, such as those kept from an earlier search.
            clear();
        }
        return;
    }
    if (!event.row) {
        return;
    }
    if (event.checked) {
        store(*event.row);
    } else {
        remove(event.row->rowKey());
    }
}

bool GenericTableCheckedRows::sameRowOrder(const QList<GenericTableRow>& a, const QList<GenericTableRow>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).rowKey() != b.at(i).rowKey()) {
            return false;
        }
    }
    return true;
}

bool GenericTableCheckedRows::sameRowData(const QList<GenericTableRow>& a, const QList<GenericTableRow>& b)
{
    // Equal order implies equal length, so indexing b by a's positions below stays in range.
    if (!sameRowOrder(a, b)) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const GenericTableRow& ra = a.at(i);
        const GenericTableRow& rb = b.at(i);
        if (ra.checked() != rb.checked()) {
            return false;
        }
        if (ra.cells() == rb.cells()) {
            continue; // shared cells compare in constant time
        }
        // Walks the fields of a only: a field that just b has goes unnoticed, so the order of the
        // arguments matters.
        for (auto it = ra.cells().constBegin(); it != ra.cells().constEnd(); ++it) {
            const QVariant other = rb.cell(it.key());
            const bool noValue = !it.value().isValid() || it.value().isNull();
            const bool otherNoValue = !other.isValid() || other.isNull();
            if (noValue != otherNoValue || (!noValue && it.value() != other)) {
                return false;
            }
        }
    }
    return true;
}
