#pragma once

#include <QString>

// One unit of measure of a unit set.
struct UnitItem {
    QString name;     // short name; identifies the unit within its set
    QString fullName;
    QString toBase;   // decimal factor to the base unit, as text
};
