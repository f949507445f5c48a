/*
 * Sets a planned quantity against a balance for one product; even the percentage is text, so
 * sorting by number needs parsing.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class SupplyFulfillmentEntry;
}

// One row of a report, from morlan.SupplyFulfillmentEntry.
struct SupplyFulfillmentEntryDto {
    ReportProductInfoDto product;
    QString plannedQty;
    QString balanceQty;
    QString diffQty;
    QString fulfillmentPct;

    static SupplyFulfillmentEntryDto fromProto(const morlan::SupplyFulfillmentEntry &m);
};
