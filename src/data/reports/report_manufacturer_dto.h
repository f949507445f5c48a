#pragma once

#include <QString>

namespace morlan {
class ReportManufacturer;
}

// The manufacturer of a report product.
struct ReportManufacturerDto {
    QString inn;
    QString shortName;

    static ReportManufacturerDto fromProto(const morlan::ReportManufacturer &message);
};
