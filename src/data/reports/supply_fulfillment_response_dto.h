#pragma once

#include "data/reports/supply_fulfillment_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class SupplyFulfillmentResponse;
}

// A report as the service sent it, from morlan.SupplyFulfillmentResponse.
struct SupplyFulfillmentResponseDto {
    QList<SupplyFulfillmentEntryDto> entries;

    static SupplyFulfillmentResponseDto fromProto(const morlan::SupplyFulfillmentResponse &m);
};
