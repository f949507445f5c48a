#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch: the number of issues resolved and one error text per
// failed item.
struct ResolveIssuesBatchResult {
    int resolved = 0;
    QStringList errors;
};
