#pragma once

#include "data/reports/turnover_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class TurnoverResponse;
}

// A report as the service sent it, from morlan.TurnoverResponse.
struct TurnoverResponseDto {
    QList<TurnoverEntryDto> entries;
    QString stockName;

    static TurnoverResponseDto fromProto(const morlan::TurnoverResponse &m);
};
