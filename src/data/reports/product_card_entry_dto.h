/*
 * Describes one movement on a product card; the row has no product of its own, because the
 * response holds it once for the whole card.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class ProductCardEntry;
}

// One row of a report, from morlan.ProductCardEntry.
struct ProductCardEntryDto {
    std::optional<QDateTime> date;
    QString sourceStockId;
    QString sourceStockName;
    QString destStockId;
    QString destStockName;
    QString quantity;
    // Without this default a freshly made row would hold an indeterminate bool.
    bool isIncoming = false;
    QString balanceAfter;
    QString note;
    QString user;

    static ProductCardEntryDto fromProto(const morlan::ProductCardEntry &m);
};
