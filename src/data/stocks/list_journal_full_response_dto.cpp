/*
 * Carries one page of full journal entries from the protobuf reply into Qt types, and out again as
 * a JSON map that holds the entries and the paging numbers side by side.
 */
#include "data/stocks/list_journal_full_response_dto.h"

#include "data/dto_json_writer.h"
#include "data/dto_lists.h"

#include "ws_stocks.pb.h"

ListJournalFullResponseDto ListJournalFullResponseDto::fromProto(const morlan::ListJournalFullResponse &reply) {
    ListJournalFullResponseDto dto;
    dto.entries = DtoLists::fromProtoList<StockJournalFullModel>(reply.entries());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListJournalFullResponseDto::toJson() const {
    QVariantMap json = DtoJsonWriter().putList("entries", entries).take();
    // The arguments run page, limit, total, totalPages, which is not the order of the fields; a
    // swap would still compile.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
