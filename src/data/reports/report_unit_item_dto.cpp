/*
 * Copies three unit texts by position; reordering the struct's fields would silently swap them
 * here.
 */
#include "data/reports/report_unit_item_dto.h"

#include "units.pb.h"

ReportUnitItemDto ReportUnitItemDto::fromProto(const morlan::UnitItem &item) {
    return ReportUnitItemDto{QString::fromStdString(item.name()), QString::fromStdString(item.fullname()),
                             QString::fromStdString(item.tobase())};
}
