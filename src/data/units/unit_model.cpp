/*
 * Reads a global unit set from its protobuf message and writes it as a variant map, leaving the
 * contents to UnitDataModel and the dates to DtoDates.
 */
#include "data/units/unit_model.h"

#include "data/dto_dates.h"

#include "units.pb.h"

UnitModel UnitModel::fromProto(const morlan::Unit &unit) {
    UnitModel m;
    m.id = unit.id();
    m.name = QString::fromStdString(unit.name());
    // If the message lacks this field, protobuf returns a default instance, so the contents are
    // defaults too.
    m.units = UnitDataModel::fromProto(unit.units());
    m.createdAt = DtoDates::_tsToDate(unit.createdat());
    m.updatedAt = DtoDates::_tsToDate(unit.updatedat());
    return m;
}

QVariantMap UnitModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("units"), units.toJson()}};
    DtoDates::putDate(json, "created_at", createdAt);
    DtoDates::putDate(json, "updated_at", updatedAt);
    return json;
}
