#pragma once

#include "data/reports/inventory_report_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class InventoryReportResponse;
}

// A report as the service sent it, from morlan.InventoryReportResponse.
struct InventoryReportResponseDto {
    QList<InventoryReportEntryDto> entries;

    static InventoryReportResponseDto fromProto(const morlan::InventoryReportResponse &m);
};
