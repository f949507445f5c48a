/*
 * Holds the products of one page together with the counters that place the page within the whole
 * list.
 */
#pragma once

#include "data/products/product_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListProductsResponse;
}

// One page of products.
struct ProductsListPaginatedDto {
    QList<ProductModel> products;
    int page = 0;
    int limit = 0;
    qint64 total = 0;
    int totalPages = 0;

    static ProductsListPaginatedDto fromProto(const morlan::ListProductsResponse &reply);
    QVariantMap toJson() const;
};
