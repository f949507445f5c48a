#pragma once

#include "app/list/list_id.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <utility>

// What the service answered to one bulk operation: how many rows it
// changed (its count, not how many were sent) and its per-row errors.
struct ListBulkResult
{
    qint64 count = 0;
    QStringList errors{};
};

// Whether a per-row error text of a bulk delete says that the row it names,
// one of `sentIds`, was not found: the service's texts are read as they come
// ("<id>: product not found", "unit set 5: not found"); the id must stand
// as a word of its own.
bool listErrorSaysGone(const QString& error, const QStringList& sentIds);

// A bulk delete's answer as the user sees it: a row the service reports as
// not found was gone already, which is what the delete was for, so it
// counts as deleted and its error is not shown.
template <typename Id>
ListBulkResult listDeleteResult(qint64 deleted, QStringList errors, const QList<Id>& sent)
{
    QStringList sentIds;
    sentIds.reserve(sent.size());
    for (const Id& id : sent) {
        sentIds << listIdText(id);
    }
    const qsizetype before = errors.size();
    errors.removeIf([&sentIds](const QString& error) { return listErrorSaysGone(error, sentIds); });
    return ListBulkResult{deleted + (before - errors.size()), std::move(errors)};
}
