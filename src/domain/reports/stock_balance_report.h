#pragma once

#include "domain/reports/stock_balance_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct StockBalanceReport {
    QList<StockBalanceEntry> entries;
};
