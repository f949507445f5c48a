/*
 * Holds a product's opening and closing balances and the flows between them, all as text.
 */
#pragma once

#include "domain/reports/report_product_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of a report.
struct TurnoverEntry {
    ReportProductInfo product;
    QString openingBalance;
    QString incoming;
    QString outgoing;
    QString closingBalance;
};
