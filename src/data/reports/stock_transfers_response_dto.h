#pragma once

#include "data/reports/stock_transfer_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class StockTransfersResponse;
}

// A report as the service sent it, from morlan.StockTransfersResponse.
struct StockTransfersResponseDto {
    QList<StockTransferEntryDto> entries;

    static StockTransfersResponseDto fromProto(const morlan::StockTransfersResponse &m);
};
