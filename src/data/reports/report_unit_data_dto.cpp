/*
 * Converts a unit set, leaving base empty when the message has none.
 */
#include "data/reports/report_unit_data_dto.h"

#include "units.pb.h"

ReportUnitDataDto ReportUnitDataDto::fromProto(const morlan::UnitData &data) {
    ReportUnitDataDto d;
    if (data.has_base())
        d.base = ReportUnitItemDto::fromProto(data.base());
    // Pairs in a list keep the message's order and any repeated key, which a map would not.
    for (const auto &entry : data.additional())
        d.additional.append({QString::fromStdString(entry.key()), ReportUnitItemDto::fromProto(entry.value())});
    d.precision = data.precision();
    return d;
}
