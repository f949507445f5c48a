#include "data/reports/product_card_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

ProductCardResponseDto ProductCardResponseDto::fromProto(const morlan::ProductCardResponse &m) {
    ProductCardResponseDto r;
    r.entries = DtoLists::fromProtoList<ProductCardEntryDto>(m.entries());
    r.product = ReportProductInfoDto::fromProto(m.product());
    r.stockName = QString::fromStdString(m.stockname());
    return r;
}
