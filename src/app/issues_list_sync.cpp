/*
 * Keeps the ids of removed issues until a fresh list lacks them, and signals changes by raising a
 * revision number.
 */
#include "app/issues_list_sync.h"

IssuesListSync &IssuesListSync::instance()
{
    static IssuesListSync sync;
    return sync;
}

void IssuesListSync::notifyChanged()
{
    revision.set(revision.value() + 1);
}

void IssuesListSync::notifyRemoved(const QString &issueId)
{
    const QString id = issueId.trimmed();
    if (id.isEmpty())
        return;
    // Stored before the revision is raised, so observers reacting to it already find the id.
    _removed.insert(id);
    notifyChanged();
}

void IssuesListSync::ackGoneFrom(const QList<QString> &freshIds)
{
    if (_removed.isEmpty())
        return;
    // With A and B removed and a fresh list holding only B, A is forgotten and B stays hidden.
    const QSet<QString> fresh(freshIds.begin(), freshIds.end());
    for (auto it = _removed.begin(); it != _removed.end();) {
        if (!fresh.contains(*it))
            it = _removed.erase(it);
        else
            ++it;
    }
}
