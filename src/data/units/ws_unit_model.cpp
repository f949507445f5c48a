/*
 * Reads a workspace's unit set from its protobuf message and writes it as a variant map. Optional
 * values stay optional throughout.
 */
#include "data/units/ws_unit_model.h"

#include "data/dto_dates.h"

#include "ws_units.pb.h"

WsUnitModel WsUnitModel::fromProto(const morlan::WsUnit &unit) {
    WsUnitModel m;
    m.id = unit.id();
    m.workspaceId = QString::fromStdString(unit.workspaceid());
    m.name = QString::fromStdString(unit.name());
    m.units = UnitDataModel::fromProto(unit.units());
    // Without this test an absent field would read as its default, 0, and look like a real source
    // id.
    if (unit.has_sourceid())
        m.sourceId = unit.sourceid();
    m.createdAt = DtoDates::_tsToDate(unit.createdat());
    m.updatedAt = DtoDates::_tsToDate(unit.updatedat());
    return m;
}

QVariantMap WsUnitModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("workspace_id"), workspaceId},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("units"), units.toJson()}};
    // The key is left out when there is no source, rather than written as null.
    if (sourceId)
        json.insert(QStringLiteral("source_id"), *sourceId);
    DtoDates::putDate(json, "created_at", createdAt);
    DtoDates::putDate(json, "updated_at", updatedAt);
    return json;
}
