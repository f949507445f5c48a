/*
 * Carries products with the page size beside the paging counters.
 */
#pragma once

#include "domain/products/product.h"

#include <QList>

// One page of products.
struct PaginatedProducts {
    QList<Product> items;
    int page = 0;
    int limit = 0;
    qint64 total = 0;
    int totalPages = 0;
};
