#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch operation: how many items were done and one error
// text per item that failed, in the service's order.
struct BatchResult {
    int count = 0;
    QStringList errors;
};
