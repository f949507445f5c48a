#include "data/reports/report_stock_balance_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

ReportStockBalanceResponseDto ReportStockBalanceResponseDto::fromProto(const morlan::ReportStockBalanceResponse &m) {
    ReportStockBalanceResponseDto r;
    r.entries = DtoLists::fromProtoList<ReportStockBalanceEntryDto>(m.entries());
    r.stockName = QString::fromStdString(m.stockname());
    return r;
}
