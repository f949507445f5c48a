#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch: the number of issues deleted or reopened and one error text per
// failed item.
struct DeleteIssuesBatchResult {
    int deleted = 0;
    QStringList errors;
};
