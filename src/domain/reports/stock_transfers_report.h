#pragma once

#include "domain/reports/stock_transfer_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct StockTransfersReport {
    QList<StockTransferEntry> entries;
};
