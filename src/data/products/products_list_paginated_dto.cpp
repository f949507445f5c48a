/*
 * Converts a reply with a page of products into a Qt value and then into a JSON map. Each product
 * is serialised by its own toJson, and the page counters are added by a shared helper.
 */
#include "data/products/products_list_paginated_dto.h"

#include "data/dto_lists.h"

#include "ws_products.pb.h"

#include <QVariantList>

ProductsListPaginatedDto ProductsListPaginatedDto::fromProto(const morlan::ListProductsResponse &reply) {
    ProductsListPaginatedDto dto;
    dto.products = DtoLists::fromProtoList<ProductModel>(reply.products());
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.total = reply.total();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ProductsListPaginatedDto::toJson() const {
    QVariantList items;
    for (const ProductModel &p : products)
        items.append(p.toJson());
    QVariantMap json{{QStringLiteral("products"), items}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
