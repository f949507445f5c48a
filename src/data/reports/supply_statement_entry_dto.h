/*
 * Holds the supply figures of one product, all as text.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
// A forward declaration is enough for a reference parameter and keeps the generated protobuf
// header out of includers.
class SupplyStatementEntry;
}

// One row of a report, from morlan.SupplyStatementEntry.
struct SupplyStatementEntryDto {
    ReportProductInfoDto product;
    QString plannedQty;
    QString deliveredQty;
    QString remainingQty;
    QString onStocksQty;
    QString needQty;

    static SupplyStatementEntryDto fromProto(const morlan::SupplyStatementEntry &m);
};
