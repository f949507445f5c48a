#pragma once

#include "app/observable.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// Tells the issue lists and the badge that issues changed on this client,
// and which issues were removed, so a list hides them before its next fetch
// confirms they are gone. Lives for the whole process.
class IssuesListSync {
public:
    static IssuesListSync &instance();

    Observable<int> revision{0};

    void notifyChanged();
    void notifyRemoved(const QString &issueId);
    const QSet<QString> &removedIds() const { return _removed; }

    template <typename T>
    QList<T> withoutRemoved(const QList<T> &items, const std::function<QString(const T &)> &idOf) const
    {
        if (_removed.isEmpty())
            return items;
        QList<T> kept;
        for (const auto &item : items) {
            if (!_removed.contains(idOf(item)))
                kept.append(item);
        }
        return kept;
    }

    // A fresh list no longer holds these: removed ids absent from it are
    // forgotten.
    void ackGoneFrom(const QList<QString> &freshIds);

private:
    IssuesListSync() = default;
    QSet<QString> _removed;
};
