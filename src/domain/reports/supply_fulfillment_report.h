#pragma once

#include "domain/reports/supply_fulfillment_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct SupplyFulfillmentReport {
    QList<SupplyFulfillmentEntry> entries;
};
