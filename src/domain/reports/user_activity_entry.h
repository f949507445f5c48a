/*
 * Sums up one user's operations with integer counters that start at zero and a total kept as text.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct UserActivityEntry {
    QString userName;
    QString userEmail;
    int operationCount = 0;
    QString totalQuantity;
    int moveCount = 0;
    int inventoryCount = 0;
    int stornoCount = 0;
};
