/*
 * Holds five text quantities for one product, with no check here that they add up.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct SupplyStatementEntry {
    ReportProductInfo product;
    QString plannedQty;
    QString deliveredQty;
    QString remainingQty;
    QString onStocksQty;
    QString needQty;
};
