/*
 * Holds one page of global unit sets with its paging numbers.
 */
#pragma once

#include "data/units/unit_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
// Declared only, which keeps the generated protobuf header out of includers.
class UnitsListResponse;
}

// One page of global unit sets.
struct UnitsListPaginatedDto {
    QList<UnitModel> units;
    int page = 0;
    int limit = 0;
    qint64 total = 0;
    int totalPages = 0;

    static UnitsListPaginatedDto fromProto(const morlan::UnitsListResponse &reply);
    QVariantMap toJson() const;
};
