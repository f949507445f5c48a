#pragma once

#include <QString>

namespace morlan {
class UnitItem;
}

// A unit of a report product, from morlan.UnitItem.
struct ReportUnitItemDto {
    QString name;
    QString fullName;
    QString toBase;

    static ReportUnitItemDto fromProto(const morlan::UnitItem &item);
};
