/*
 * Joins a product to its movement, shares and category, with the amounts kept as text.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct AbcAnalysisEntry {
    ReportProductInfo product;
    QString totalMovement;
    int operationCount = 0;
    QString sharePct;
    QString cumulativePct;
    QString category;
};
