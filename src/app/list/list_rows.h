#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <utility>

// The loaded rows of a list with an index by id beside them, kept in step
// with every change, so that finding a row, and leaving out a row already
// loaded, costs the same at the first page as at the ten-thousandth row.
// An id is held by one row at most: a row whose id is already loaded is
// not added again.
template <typename Row, typename Id>
class ListRows
{
public:
    using IdOf = std::function<Id(const Row&)>;

    explicit ListRows(IdOf idOf)
        : _idOf(std::move(idOf))
    {
    }

    const QList<Row>& rows() const { return _rows; }
    qsizetype size() const { return _rows.size(); }
    bool contains(const Id& id) const { return _index.contains(id); }
    // The ids of the loaded rows.
    QSet<Id> ids() const { return QSet<Id>(_index.keyBegin(), _index.keyEnd()); }
    Id idOf(const Row& row) const { return _idOf(row); }

    // The loaded row with the id `id`; null when none (valid until the rows
    // next change).
    const Row* find(const Id& id) const
    {
        const auto it = _index.constFind(id);
        return it == _index.constEnd() ? nullptr : &_rows.at(it.value());
    }

    // In place of every row; a later row with an id already taken is left out.
    void assign(const QList<Row>& rows)
    {
        clear();
        _rows.reserve(rows.size());
        for (const Row& row : rows) {
            append(row);
        }
    }

    // After the loaded rows, unless its id is loaded; true when added.
    bool append(const Row& row)
    {
        const Id id = _idOf(row);
        if (_index.contains(id)) {
            return false;
        }
        _index.insert(id, _rows.size());
        _rows.append(row);
        return true;
    }

    // Before the loaded rows; a loaded row of the same id leaves its place.
    // True when the id was not loaded.
    bool prepend(const Row& row)
    {
        const bool added = remove(_idOf(row)) == 0;
        _rows.prepend(row);
        reindexFrom(0);
        return added;
    }

    // The row with the id `id` becomes `change(row)`, which may carry another
    // id (another loaded row of that id leaves). False when none is loaded.
    bool change(const Id& id, const std::function<Row(const Row&)>& change)
    {
        const auto it = _index.constFind(id);
        if (it == _index.constEnd()) {
            return false;
        }
        qsizetype at = it.value();
        Row changed = change(_rows.at(at));
        const Id newId = _idOf(changed);
        _rows[at] = std::move(changed);
        if (newId == id) {
            return true;
        }
        _index.remove(id);
        if (const auto other = _index.constFind(newId); other != _index.constEnd()) {
            const qsizetype otherAt = other.value();
            _rows.removeAt(otherAt);
            if (otherAt < at) {
                --at;
            }
            reindexFrom(otherAt);
        }
        _index.insert(newId, at);
        return true;
    }

    // Takes out the row with the id `id`; the number of rows taken (0 or 1).
    qsizetype remove(const Id& id)
    {
        const auto it = _index.constFind(id);
        if (it == _index.constEnd()) {
            return 0;
        }
        const qsizetype at = it.value();
        _index.erase(it);
        _rows.removeAt(at);
        reindexFrom(at);
        return 1;
    }

    void clear()
    {
        _rows.clear();
        _index.clear();
    }

private:
    // The positions of the rows from `from` on moved.
    void reindexFrom(qsizetype from)
    {
        for (qsizetype i = from; i < _rows.size(); ++i) {
            _index.insert(_idOf(_rows.at(i)), i);
        }
    }

    IdOf _idOf;
    QList<Row> _rows;
    QHash<Id, qsizetype> _index;
};
