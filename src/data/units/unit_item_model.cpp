#include "data/units/unit_item_model.h"

#include "units.pb.h"

UnitItemModel UnitItemModel::fromProto(const morlan::UnitItem &item) {
    return UnitItemModel{QString::fromStdString(item.name()), QString::fromStdString(item.fullname()),
                         QString::fromStdString(item.tobase())};
}

QVariantMap UnitItemModel::toJson() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("full_name"), fullName}, {QStringLiteral("to_base"), toBase}};
}
