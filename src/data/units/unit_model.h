/*
 * Holds a global unit set as received; it converts from the message but not back to it.
 */
#pragma once

#include "data/units/unit_data_model.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class Unit;
}

// A unit set of the global directory (morlan.Unit).
struct UnitModel {
    int id = 0;
    QString name;
    UnitDataModel units;
    // Optional, so that an absent date is not confused with a real one.
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static UnitModel fromProto(const morlan::Unit &unit);
    QVariantMap toJson() const;
};
