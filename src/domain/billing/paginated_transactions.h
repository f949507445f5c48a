#pragma once

#include "domain/billing/balance_transaction.h"

#include <QList>

// The latest transactions of a workspace (one page, without totals).
struct PaginatedTransactions {
    QList<BalanceTransaction> items;
};
