#pragma once

#include "domain/reports/settlement_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct SettlementReport {
    QList<SettlementEntry> entries;
};
