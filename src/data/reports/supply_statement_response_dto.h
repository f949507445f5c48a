#pragma once

#include "data/reports/supply_statement_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class SupplyStatementResponse;
}

// A report as the service sent it, from morlan.SupplyStatementResponse.
struct SupplyStatementResponseDto {
    QList<SupplyStatementEntryDto> entries;
    QStringList stockIdsWithEntries;

    static SupplyStatementResponseDto fromProto(const morlan::SupplyStatementResponse &m);
};
