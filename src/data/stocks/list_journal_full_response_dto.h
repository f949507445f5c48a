/*
 * Keeps the entries of one page beside its paging numbers; total is 64-bit, while the page figures
 * are plain int.
 */
#pragma once

#include "data/stocks/stock_journal_full_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListJournalFullResponse;
}

// One page of the workspace's journal, from ListJournalFullResponse.
struct ListJournalFullResponseDto {
    QList<StockJournalFullModel> entries;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListJournalFullResponseDto fromProto(const morlan::ListJournalFullResponse &reply);
    QVariantMap toJson() const;
};
