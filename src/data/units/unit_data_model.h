#pragma once

#include "data/units/unit_item_model.h"

#include <QList>
#include <QPair>
#include <QVariantMap>

namespace morlan {
class UnitData;
}

// A unit set's contents on the wire (morlan.UnitData). The additional units
// keep the order of the message's entries, both ways.
struct UnitDataModel {
    using Entries = QList<QPair<QString, UnitItemModel>>;

    UnitItemModel base;
    Entries additional;
    int precision = 0;

    static UnitDataModel fromProto(const morlan::UnitData &data);
    morlan::UnitData toProto() const;
    // "additional" is a list of {"key", "value"} maps, so that its order survives.
    QVariantMap toJson() const;

    bool operator==(const UnitDataModel &) const = default;
};
