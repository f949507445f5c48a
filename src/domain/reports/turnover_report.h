#pragma once

#include "domain/reports/turnover_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct TurnoverReport {
    QList<TurnoverEntry> entries;
};
