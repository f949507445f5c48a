/*
 * Keeps one page of StockJournalModel entries beside its paging numbers, which are 0 in a DTO that
 * has not been filled.
 */
#pragma once

#include "data/stocks/stock_journal_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListJournalResponse;
}

// One page of a product's journal, from ListJournalResponse.
struct ListJournalResponseDto {
    QList<StockJournalModel> entries;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListJournalResponseDto fromProto(const morlan::ListJournalResponse &reply);
    QVariantMap toJson() const;
};
