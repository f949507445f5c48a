#include "data/units/unit_data_model.h"

#include "units.pb.h"

UnitItemModel UnitItemModel::fromProto(const morlan::UnitItem &item) {
    return UnitItemModel{QString::fromStdString(item.name()), QString::fromStdString(item.fullname()),
                         QString::fromStdString(item.tobase())};
}

QVariantMap UnitItemModel::toJson() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("full_name"), fullName}, {QStringLiteral("to_base"), toBase}};
}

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
