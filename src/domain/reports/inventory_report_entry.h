/*
 * Joins a product to its quantities, kept as text, with a date that may be absent.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct InventoryReportEntry {
    ReportProductInfo product;
    std::optional<QDateTime> date;
    QString beforeQty;
    QString afterQty;
    QString diffQty;
    QString user;
    QString stockName;
};
