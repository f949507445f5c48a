#pragma once

#include <QString>

// The manufacturer of a report product.
struct ReportManufacturer {
    QString shortName;
};
