#pragma once

#include "data/reports/report_manufacturer_dto.h"
#include "data/reports/report_unit_data_dto.h"

#include <QString>

#include <optional>

namespace morlan {
class ReportProductInfo;
}

// The product of a report row, from morlan.ReportProductInfo. A message
// without manufacturer gives one with empty texts, never none.
struct ReportProductInfoDto {
    QString productId;
    QString productName;
    QString productFullName;
    QString productModel;
    QString productArticle;
    QString productDescription;
    ReportManufacturerDto manufacturer;
    std::optional<ReportUnitDataDto> unit;

    static ReportProductInfoDto fromProto(const morlan::ReportProductInfo &message);
};
