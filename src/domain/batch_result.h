#pragma once

#include <QStringList>

// The result of a batch operation: how many items were done, and one error
// text per item that failed.
struct BatchResult {
    int count = 0;
    QStringList errors;
};
