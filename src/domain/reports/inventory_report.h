#pragma once

#include "domain/reports/inventory_report_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct InventoryReport {
    QList<InventoryReportEntry> entries;
};
