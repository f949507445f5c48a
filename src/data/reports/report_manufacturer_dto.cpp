/*
 * Copies the two manufacturer texts by position, so the brace order must match the field order.
 */
#include "data/reports/report_manufacturer_dto.h"

#include "ws_reports.pb.h"

ReportManufacturerDto ReportManufacturerDto::fromProto(const morlan::ReportManufacturer &m) {
    return ReportManufacturerDto{QString::fromStdString(m.inn()), QString::fromStdString(m.shortname())};
}
