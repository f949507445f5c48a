#pragma once

#include "domain/units/unit_item.h"

#include <QList>
#include <QPair>
#include <QString>

// The contents of a unit set: the base unit, the other units in their
// order (keyed by the unit's name) and the precision of quantities.
struct UnitData {
    UnitItem base;
    QList<QPair<QString, UnitItem>> additional;
    int precision = 0;
};
