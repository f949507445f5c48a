#pragma once

#include "domain/units/unit_data.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A unit set of the global directory.
struct Unit {
    int id = 0;
    QString name{};
    UnitData units{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};
};
