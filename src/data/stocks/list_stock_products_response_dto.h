#pragma once

#include "data/stocks/stock_product_entry_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListStockProductsResponse;
}

// One page of the products held at a stock, from ListStockProductsResponse.
struct ListStockProductsResponseDto {
    QList<StockProductEntryModel> products;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListStockProductsResponseDto fromProto(const morlan::ListStockProductsResponse &reply);
    QVariantMap toJson() const;
};
