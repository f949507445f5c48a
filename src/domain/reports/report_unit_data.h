#pragma once

#include "domain/reports/report_unit_item.h"

#include <optional>

// The units of a report product: only its base unit is shown.
struct ReportUnitData {
    std::optional<ReportUnitItem> base;
};
