/*
 * Carries one page of a stock's products from the protobuf reply into Qt types, and out again as a
 * JSON map that holds the products and the paging numbers side by side.
 */
#include "data/stocks/list_stock_products_response_dto.h"

#include "data/dto_json_writer.h"
#include "data/dto_lists.h"

#include "ws_stocks.pb.h"

ListStockProductsResponseDto ListStockProductsResponseDto::fromProto(const morlan::ListStockProductsResponse &reply) {
    ListStockProductsResponseDto dto;
    dto.products = DtoLists::fromProtoList<StockProductEntryModel>(reply.products());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListStockProductsResponseDto::toJson() const {
    QVariantMap json = DtoJsonWriter().putList("products", products).take();
    // Page and limit come before total here, unlike in the struct, and the compiler would not
    // notice a swap.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
