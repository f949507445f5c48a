#pragma once

#include "domain/reports/product_card_entry.h"
#include "domain/reports/report_product_info.h"

#include <QList>

// A report: its rows in the service's order.
struct ProductCardReport {
    QList<ProductCardEntry> entries;
    ReportProductInfo product;
};
