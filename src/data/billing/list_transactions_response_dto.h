#pragma once

#include "data/billing/balance_transaction_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListTransactionsResponse;
}

// One page of the reply ListTransactionsResponse: its items in reply order and the page numbers.
struct ListTransactionsResponseDto {
    QList<BalanceTransactionModel> transactions;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListTransactionsResponseDto fromProto(const morlan::ListTransactionsResponse &message);
    QVariantMap toJson() const;
};
