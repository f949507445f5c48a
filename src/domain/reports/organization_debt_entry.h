/*
 * Ties a product and a debt quantity, kept as text, to the paths involved.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct OrganizationDebtEntry {
    ReportProductInfo product;
    QString targetPath;
    QString creditorPath;
    QString sourceStockPath;
    QString debtQty;
    QString debtorPath;
};
