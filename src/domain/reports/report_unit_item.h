#pragma once

#include <QString>

// A unit of a report product.
struct ReportUnitItem {
    QString name; // the unit's short name
};
