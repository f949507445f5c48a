/*
 * Sets planned, balance, difference and percentage texts beside a product; arithmetic on them
 * needs parsing first.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct SupplyFulfillmentEntry {
    ReportProductInfo product;
    QString plannedQty;
    QString balanceQty;
    QString diffQty;
    QString fulfillmentPct;
};
