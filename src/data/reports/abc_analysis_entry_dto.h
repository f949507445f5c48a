/*
 * Holds one row of the ABC analysis: a product with its movement, shares and category, the
 * quantities and percentages being kept as text.
 */
#pragma once

#include "data/reports/report_product_info_dto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class AbcAnalysisEntry;
}

// One row of a report, from morlan.AbcAnalysisEntry.
struct AbcAnalysisEntryDto {
    ReportProductInfoDto product;
    QString totalMovement;
    int operationCount = 0;
    QString sharePct;
    QString cumulativePct;
    QString category;

    static AbcAnalysisEntryDto fromProto(const morlan::AbcAnalysisEntry &m);
};
