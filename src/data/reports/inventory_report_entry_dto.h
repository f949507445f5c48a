/*
 * Holds one inventory row: a product's quantity before and after, the difference, and when, where
 * and by whom. The date may be none.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class InventoryReportEntry;
}

// One row of a report, from morlan.InventoryReportEntry.
struct InventoryReportEntryDto {
    ReportProductInfoDto product;
    std::optional<QDateTime> date;
    QString beforeQty;
    QString afterQty;
    QString diffQty;
    QString user;
    QString stockName;

    static InventoryReportEntryDto fromProto(const morlan::InventoryReportEntry &m);
};
