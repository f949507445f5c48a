/*
 * Describes one transfer between two named stocks; the date may be absent and the quantity is
 * text.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct StockTransferEntry {
    ReportProductInfo product;
    std::optional<QDateTime> date;
    QString quantity;
    QString sourceStockName;
    QString destStockName;
    QString note;
    QString user;
};
