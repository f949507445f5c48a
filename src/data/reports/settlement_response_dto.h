#pragma once

#include "data/reports/settlement_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class SettlementResponse;
}

// A report as the service sent it, from morlan.SettlementResponse.
struct SettlementResponseDto {
    QList<SettlementEntryDto> entries;

    static SettlementResponseDto fromProto(const morlan::SettlementResponse &m);
};
