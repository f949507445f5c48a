#pragma once

#include "data/notifications/broadcast_model.h"

#include <QList>

namespace morlan {
class BroadcastsListResponse;
}

// One page of a paged list.
struct BroadcastsListDto {
    QList<BroadcastModel> broadcasts;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static BroadcastsListDto fromProto(const morlan::BroadcastsListResponse &reply);
};
