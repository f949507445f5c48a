/*
 * Converts a page of balance transactions from protobuf to a transfer object and then to a map,
 * with each item handled by its own model.
 */
#include "data/billing/list_transactions_response_dto.h"

#include "data/dto_lists.h"

#include "billing.pb.h"

ListTransactionsResponseDto ListTransactionsResponseDto::fromProto(const morlan::ListTransactionsResponse &message) {
    ListTransactionsResponseDto dto;
    dto.transactions = DtoLists::fromProtoList<BalanceTransactionModel>(message.transactions());
    // Copied from the reply rather than counted, so it may be larger than the number of items on
    // this page.
    dto.total = message.total();
    dto.page = message.page();
    dto.limit = message.limit();
    dto.totalPages = message.totalpages();
    return dto;
}

QVariantMap ListTransactionsResponseDto::toJson() const {
    QVariantList list;
    list.reserve(transactions.size());
    for (const BalanceTransactionModel &item : transactions)
        list.append(item.toJson());
    QVariantMap json{{QStringLiteral("transactions"), list}};
    // The helper's argument order differs from the struct's field order, where total comes first.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
