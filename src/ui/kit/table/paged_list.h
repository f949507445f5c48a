#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Appends a freshly loaded page to a list without duplicates: an item whose
// id is already in the list, or earlier in the same page, is dropped (the
// first one wins). When nothing is new the result shares the existing list's
// data, so `result.constData() == existing.constData()` tells the caller that
// nothing was added.
template <typename T, typename IdOf>
QList<T> mergeUniqueById(const QList<T>& existing, const QList<T>& page, IdOf idOf)
{
    if (page.isEmpty()) {
        return existing;
    }
    QSet<QString> seen;
    seen.reserve(existing.size() + page.size());
    for (const T& item : existing) {
        seen.insert(idOf(item));
    }
    QList<T> fresh;
    for (const T& item : page) {
        const QString id = idOf(item);
        if (!seen.contains(id)) {
            seen.insert(id);
            fresh.append(item);
        }
    }
    if (fresh.isEmpty()) {
        return existing;
    }
    QList<T> merged;
    merged.reserve(existing.size() + fresh.size());
    merged.append(existing);
    merged.append(fresh);
    return merged;
}
