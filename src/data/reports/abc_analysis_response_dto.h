#pragma once

#include "data/reports/abc_analysis_entry_dto.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace morlan {
class AbcAnalysisResponse;
}

// A report as the service sent it, from morlan.AbcAnalysisResponse.
struct AbcAnalysisResponseDto {
    QList<AbcAnalysisEntryDto> entries;
    QString stockName;

    static AbcAnalysisResponseDto fromProto(const morlan::AbcAnalysisResponse &m);
};
