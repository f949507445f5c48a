#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// One row of the data table: cells by field name, a checked state and an
// optional value key. Rows are cheap to copy (the cells are shared).
class GenericTableRow
{
public:
    using Cells = QMap<QString, QVariant>;

    GenericTableRow() = default;
    explicit GenericTableRow(Cells cells, bool checked = false, QVariant key = QVariant());

    const Cells& cells() const { return _cells; }
    bool hasCell(const QString& field) const { return _cells.contains(field); }
    // The cell's value; an invalid QVariant when the row has no such cell.
    QVariant cell(const QString& field) const { return _cells.value(field); }
    void setCell(const QString& field, const QVariant& value);

    bool checked() const { return _checked; }
    void setChecked(bool checked) { _checked = checked; }

    // The row's value key (an id given by the owner); invalid when none.
    const QVariant& key() const { return _key; }
    void setKey(const QVariant& key);

    // Identity of the row across pages, searches and reloads:
    //   "value_key:" + key, when the row has a value key;
    //   else the first of the fields id, inn, uuid, guid holding a value, as
    //   field + ":" + value;
    //   else "cells:" + field=value; for every field in ascending order
    //   (an absent value written "null").
    const QString& rowKey() const;

    // A copy with the same cells and key, checked.
    GenericTableRow checkedCopy() const;

    // Whether `other` is a copy of this row object: shared cells, the same
    // key and checked state. Decided without touching the cells or building
    // the row key.
    bool isCopyOf(const GenericTableRow& other) const;

private:
    Cells _cells;
    bool _checked = false;
    QVariant _key;
    mutable QString _rowKey; // computed on first use; cleared when cells or key change
};

// Every member is relocatable (a shared map, a bool, a variant, a string), so
// the lists of rows grow by moving memory instead of copying each row.
Q_DECLARE_TYPEINFO(GenericTableRow, Q_RELOCATABLE_TYPE);
