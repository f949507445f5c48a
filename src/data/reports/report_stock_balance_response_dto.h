#pragma once

#include "data/reports/report_stock_balance_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class ReportStockBalanceResponse;
}

// A report as the service sent it, from morlan.ReportStockBalanceResponse.
struct ReportStockBalanceResponseDto {
    QList<ReportStockBalanceEntryDto> entries;
    QString stockName;

    static ReportStockBalanceResponseDto fromProto(const morlan::ReportStockBalanceResponse &m);
};
