#pragma once

#include "data/reports/product_card_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class ProductCardResponse;
}

// A report as the service sent it, from morlan.ProductCardResponse.
struct ProductCardResponseDto {
    QList<ProductCardEntryDto> entries;
    ReportProductInfoDto product;
    QString stockName;

    static ProductCardResponseDto fromProto(const morlan::ProductCardResponse &m);
};
