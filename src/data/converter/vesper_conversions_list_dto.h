/*
 * Holds one page of items with its paging numbers, and only forward-declares the protobuf reply,
 * so including it does not pull in vesper.pb.h.
 */
#pragma once

#include "data/converter/vesper_conversion_model.h"

#include <QList>

namespace morlan {
class VesperConversionsListResponse;
}

// One page of the converter's history.
struct VesperConversionsListDto {
    QList<VesperConversionModel> conversions;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static VesperConversionsListDto fromProto(const morlan::VesperConversionsListResponse &reply);
    QVariantMap toJson() const;
};
