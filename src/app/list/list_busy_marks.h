#pragma once

#include <QHash>
#include <QList>

// The rows of a list that have an operation running. Marks are counted, so
// a row that a bulk operation and a row operation both hold stays busy
// until both have ended.
template <typename Id>
class ListBusyMarks
{
public:
    bool contains(const Id& id) const { return _counts.contains(id); }
    bool isEmpty() const { return _counts.isEmpty(); }

    void begin(const Id& id) { ++_counts[id]; }

    void end(const Id& id)
    {
        const auto it = _counts.find(id);
        if (it == _counts.end()) {
            return;
        }
        if (--it.value() <= 0) {
            _counts.erase(it);
        }
    }

    void begin(const QList<Id>& ids)
    {
        for (const Id& id : ids) {
            begin(id);
        }
    }

    void end(const QList<Id>& ids)
    {
        for (const Id& id : ids) {
            end(id);
        }
    }

private:
    QHash<Id, int> _counts;
};
