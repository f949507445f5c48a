#pragma once

#include <QString>
#include <QVariantMap>

namespace morlan {
class UnitItem;
}

// One unit of measure on the wire (morlan.UnitItem).
struct UnitItemModel {
    QString name;
    QString fullName;
    QString toBase;

    static UnitItemModel fromProto(const morlan::UnitItem &item);
    morlan::UnitItem toProto() const;
    QVariantMap toJson() const;

    bool operator==(const UnitItemModel &) const = default;
};
