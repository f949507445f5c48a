/*
 * Holds the original operation and its storno in one row, each with its own date and user, while
 * product, quantity and stocks are shared.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class StornoReportEntry;
}

// One row of a report, from morlan.StornoReportEntry.
struct StornoReportEntryDto {
    ReportProductInfoDto product;
    // Either date may be empty independently of the other.
    std::optional<QDateTime> originalDate;
    std::optional<QDateTime> stornoDate;
    QString quantity;
    QString sourceStockName;
    QString destStockName;
    QString originalUser;
    QString stornoUser;
    QString note;

    static StornoReportEntryDto fromProto(const morlan::StornoReportEntry &m);
};
