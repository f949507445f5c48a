#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch: the number of issues commented and one error text per
// failed item.
struct CreateIssueCommentsBatchResult {
    int commented = 0;
    QStringList errors;
};
