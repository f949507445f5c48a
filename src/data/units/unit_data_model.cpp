#include "data/units/unit_data_model.h"

#include "units.pb.h"

UnitDataModel UnitDataModel::fromProto(const morlan::UnitData &data) {
    UnitDataModel m;
    m.base = UnitItemModel::fromProto(data.base());
    for (const auto &entry : data.additional())
        m.additional.append({QString::fromStdString(entry.key()), UnitItemModel::fromProto(entry.value())});
    m.precision = data.precision();
    return m;
}

QVariantMap UnitDataModel::toJson() const {
    QVariantMap additionalJson;
    for (const auto &[key, item] : additional)
        additionalJson.insert(key, item.toJson());
    return {{QStringLiteral("base"), base.toJson()},
            {QStringLiteral("additional"), additionalJson},
            {QStringLiteral("precision"), precision}};
}
