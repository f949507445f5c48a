#pragma once

#include "data/reports/storno_report_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class StornoReportResponse;
}

// A report as the service sent it, from morlan.StornoReportResponse.
struct StornoReportResponseDto {
    QList<StornoReportEntryDto> entries;

    static StornoReportResponseDto fromProto(const morlan::StornoReportResponse &m);
};
