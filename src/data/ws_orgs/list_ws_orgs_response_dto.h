/*
 * Holds a page of organisation rows and its counters, filled from the protobuf reply and read by
 * toJson and the domain mapper.
 */
#pragma once

#include "data/ws_orgs/ws_org_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListWsOrgsResponse;
}

// One page of the workspace's organisations.
struct ListWsOrgsResponseDto {
    QList<WsOrgModel> orgs;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListWsOrgsResponseDto fromProto(const morlan::ListWsOrgsResponse &reply);
    QVariantMap toJson() const;
};
