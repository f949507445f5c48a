/*
 * Keeps two dates and two users side by side, so one row covers both an original operation and its
 * reversal; either date may be absent.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct StornoReportEntry {
    ReportProductInfo product;
    std::optional<QDateTime> originalDate;
    std::optional<QDateTime> stornoDate;
    QString quantity;
    QString sourceStockName;
    QString destStockName;
    QString originalUser;
    QString stornoUser;
    QString note;
};
