/*
 * Copies a unit's three strings between the protobuf message, the model and a variant map. Both
 * QString conversions use UTF-8, as protobuf strings do.
 */
#include "data/units/unit_item_model.h"

#include "units.pb.h"

UnitItemModel UnitItemModel::fromProto(const morlan::UnitItem &item) {
    // All three members are strings, so swapped arguments would still compile.
    return UnitItemModel{QString::fromStdString(item.name()), QString::fromStdString(item.fullname()),
                         QString::fromStdString(item.tobase())};
}

morlan::UnitItem UnitItemModel::toProto() const {
    morlan::UnitItem out;
    out.set_name(name.toStdString());
    out.set_fullname(fullName.toStdString());
    out.set_tobase(toBase.toStdString());
    return out;
}

QVariantMap UnitItemModel::toJson() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("full_name"), fullName},
            {QStringLiteral("to_base"), toBase}};
}
