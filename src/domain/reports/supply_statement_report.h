#pragma once

#include "domain/reports/supply_statement_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The supply statement: its rows, the supply stock's display name and the
// display names of the chosen stocks that have rows, in the service's order.
struct SupplyStatementReport {
    QList<SupplyStatementEntry> entries;
    QString supplyStockName;
    QStringList stockNames;
};
