#pragma once

#include "data/units/unit_data_model.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WsUnit;
}

// A unit set of a workspace (morlan.WsUnit). `sourceId` is present only when
// the message carries the field.
struct WsUnitModel {
    int id = 0;
    QString workspaceId;
    QString name;
    UnitDataModel units;
    std::optional<int> sourceId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static WsUnitModel fromProto(const morlan::WsUnit &unit);
    QVariantMap toJson() const;
};
