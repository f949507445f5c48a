#pragma once

#include "data/reports/report_unit_item_dto.h"

#include <QList>
#include <QPair>

#include <optional>

namespace morlan {
class UnitData;
}

// The unit set of a report product, from morlan.UnitData.
struct ReportUnitDataDto {
    std::optional<ReportUnitItemDto> base; // only when the message carries one
    QList<QPair<QString, ReportUnitItemDto>> additional;
    int precision = 0;

    static ReportUnitDataDto fromProto(const morlan::UnitData &data);
};
