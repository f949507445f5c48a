#pragma once

#include <QList>
#include <QSet>

#include <functional>

// The selected ids of a list in the order they were selected. Paging and
// searching never change it; only the list's own operations do.
template <typename Id>
class ListSelection
{
public:
    bool contains(const Id& id) const { return _set.contains(id); }
    bool isEmpty() const { return _order.isEmpty(); }
    int size() const { return int(_order.size()); }
    const QList<Id>& ids() const { return _order; }

    // True when the id was not selected before.
    bool add(const Id& id)
    {
        if (_set.contains(id)) {
            return false;
        }
        _set.insert(id);
        _order.append(id);
        return true;
    }

    bool remove(const Id& id)
    {
        if (!_set.remove(id)) {
            return false;
        }
        _order.removeAll(id);
        return true;
    }

    // One pass, whatever the size of the selection.
    void removeIf(const std::function<bool(const Id&)>& drop)
    {
        _order.removeIf([this, &drop](const Id& id) {
            if (!drop(id)) {
                return false;
            }
            _set.remove(id);
            return true;
        });
    }

    void clear()
    {
        _set.clear();
        _order.clear();
    }

private:
    QSet<Id> _set;
    QList<Id> _order;
};
