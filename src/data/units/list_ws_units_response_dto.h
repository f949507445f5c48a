/*
 * Holds one page of workspace unit sets with its paging numbers.
 */
#pragma once

#include "data/units/ws_unit_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
// Declared only, so this header does not pull in the generated protobuf code.
class ListWsUnitsResponse;
}

// One page of a workspace's unit sets.
struct ListWsUnitsResponseDto {
    QList<WsUnitModel> units;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListWsUnitsResponseDto fromProto(const morlan::ListWsUnitsResponse &reply);
    QVariantMap toJson() const;
};
