#pragma once

#include "domain/units/unit_item.h"

#include <QList>
#include <QPair>
#include <QString>

// The contents of a unit set: the base unit, the other units keyed by a
// text of the caller's choice (kept in insertion order) and the number of
// decimal places quantities in this set are shown with.
struct UnitData {
    using Entries = QList<QPair<QString, UnitItem>>;

    UnitItem base;
    Entries additional;
    int precision = 0;

    bool operator==(const UnitData &) const = default;
};
