#pragma once

#include "domain/reports/abc_analysis_entry.h"

#include <QList>

// A report: its rows in the service's order.
struct AbcAnalysisReport {
    QList<AbcAnalysisEntry> entries;
};
