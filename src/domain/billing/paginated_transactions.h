#pragma once

#include "domain/billing/balance_transaction.h"

#include <QList>

// The latest transactions of a workspace (one page) and how many the
// workspace has in all, as the service counts them.
struct PaginatedTransactions {
    QList<BalanceTransaction> items;
    qint64 total = 0;
};
