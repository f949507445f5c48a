#pragma once

#include "domain/reports/storno_report_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct StornoReport {
    QList<StornoReportEntry> entries;
};
