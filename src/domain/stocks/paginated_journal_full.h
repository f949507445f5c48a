#pragma once

#include "domain/stocks/stock_journal_full.h"

#include <QList>

// One page of the workspace's journal.
struct PaginatedJournalFull {
    QList<StockJournalFull> items;
    int total = 0;
    int page = 0;
    int totalPages = 0;
};
