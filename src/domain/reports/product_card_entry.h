/*
 * Value type for a single movement row, whose date may be absent and whose amounts stay text.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct ProductCardEntry {
    std::optional<QDateTime> date;
    QString sourceStockName;
    QString destStockName;
    QString quantity;
    bool isIncoming = false;
    QString balanceAfter;
    QString note;
    QString user;
};
