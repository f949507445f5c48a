/*
 * Pairs a product with its balance; the balance is text, so no rounding happens on the way through
 * this type.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class ReportStockBalanceEntry;
}

// One row of a report, from morlan.ReportStockBalanceEntry.
struct ReportStockBalanceEntryDto {
    ReportProductInfoDto product;
    QString balance;

    static ReportStockBalanceEntryDto fromProto(const morlan::ReportStockBalanceEntry &m);
};
