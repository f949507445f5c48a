/*
 * Holds one transfer between two stocks, with the quantity as text and the user already reduced to
 * a single text.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class StockTransferEntry;
}

// One row of a report, from morlan.StockTransferEntry.
struct StockTransferEntryDto {
    ReportProductInfoDto product;
    // Empty when the service sent no date; test it before reading.
    std::optional<QDateTime> date;
    QString quantity;
    QString sourceStockId;
    QString sourceStockName;
    QString destStockId;
    QString destStockName;
    QString note;
    QString user;

    static StockTransferEntryDto fromProto(const morlan::StockTransferEntry &m);
};
