#pragma once

#include "data/units/unit_item_model.h"

#include <QList>
#include <QPair>
#include <QVariantMap>

namespace morlan {
class UnitData;
}

// A unit set's contents, from morlan.UnitData; the additional units keep
// the order of the message.
struct UnitDataModel {
    UnitItemModel base;
    QList<QPair<QString, UnitItemModel>> additional;
    int precision = 0;

    static UnitDataModel fromProto(const morlan::UnitData &data);
    QVariantMap toJson() const;

    bool operator==(const UnitDataModel &) const = default;
};
