/*
 * Joins a product to two party names and three text quantities; nothing here checks that the
 * quantities agree.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct SettlementEntry {
    ReportProductInfo product;
    QString providerName;
    QString targetName;
    QString plannedQty;
    QString deliveredQty;
    QString debtQty;
    QString actualSource;
};
