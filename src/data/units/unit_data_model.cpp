/*
 * Converts a unit set's contents from and to the protobuf message, and to a variant map. Each
 * conversion walks the additional units in order and appends them, so repeated keys are kept too.
 */
#include "data/units/unit_data_model.h"

#include "units.pb.h"

#include <QVariantList>

UnitDataModel UnitDataModel::fromProto(const morlan::UnitData &data) {
    UnitDataModel m;
    m.base = UnitItemModel::fromProto(data.base());
    m.additional.reserve(data.additional_size());
    for (const morlan::UnitData::AdditionalEntry &entry : data.additional())
        m.additional.append({QString::fromStdString(entry.key()), UnitItemModel::fromProto(entry.value())});
    m.precision = data.precision();
    return m;
}

morlan::UnitData UnitDataModel::toProto() const {
    morlan::UnitData out;
    *out.mutable_base() = base.toProto();
    out.set_precision(precision);
    for (const auto &[key, item] : additional) {
        // The message owns the new entry; the pointer is only for filling it in place.
        morlan::UnitData::AdditionalEntry *entry = out.add_additional();
        entry->set_key(key.toStdString());
        *entry->mutable_value() = item.toProto();
    }
    return out;
}

QVariantMap UnitDataModel::toJson() const {
    // A QVariantMap sorts by key, so "m" then "cm" would come out as "cm", "m"; a list keeps them
    // as they were.
    QVariantList entries;
    for (const auto &[key, item] : additional)
        entries.append(QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), item.toJson()}});
    return {{QStringLiteral("base"), base.toJson()},
            {QStringLiteral("additional"), entries},
            {QStringLiteral("precision"), precision}};
}
