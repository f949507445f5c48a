#pragma once

#include "domain/units/unit_data.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A unit set of a workspace; `sourceId` names the global set it was copied from.
struct WsUnit {
    int id = 0;
    QString workspaceId;
    QString name;
    UnitData units;
    std::optional<int> sourceId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};
