#pragma once

#include <QString>

// One unit of measure of a unit set.
struct UnitItem {
    QString name;     // short name; identifies the unit within its set
    QString fullName;
    QString toBase;   // decimal factor as text: quantity in this unit × toBase = quantity in the base unit

    bool operator==(const UnitItem &) const = default;
};
