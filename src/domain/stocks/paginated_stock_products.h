#pragma once

#include "domain/stocks/stock_product_entry.h"

#include <QList>

// One page of the products held at a stock.
struct PaginatedStockProducts {
    QList<StockProductEntry> items;
    int total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;
};
