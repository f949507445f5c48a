#pragma once

#include "data/reports/report_stock_balance_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class ReportMultiStockBalanceResponse;
}

// A report as the service sent it, from morlan.ReportMultiStockBalanceResponse.
struct MultiStockBalanceResponseDto {
    QList<ReportStockBalanceEntryDto> entries;
    QStringList stockIdsWithEntries;

    static MultiStockBalanceResponseDto fromProto(const morlan::ReportMultiStockBalanceResponse &m);
};
