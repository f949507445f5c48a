#pragma once

#include "domain/converter/vesper_conversion.h"

#include <QList>

// One page of the converter's history and the number of all conversions.
struct PaginatedVesperConversions {
    QList<VesperConversion> items;
    qint64 total = 0;
};
