#pragma once

#include "domain/stocks/stock_journal.h"

#include <QList>

// The entries of one journal request, and how many entries the service
// holds for it: a caller that reads one page can tell when there are more.
struct PaginatedJournal {
    QList<StockJournal> items;
    qint64 total = 0;

    bool isIncomplete() const { return total > items.size(); }
};
