/*
 * Holds one page of organisations with its paging numbers, between the protobuf reply and the map
 * form.
 */
#pragma once

#include "data/orgs/org_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class OrgsListResponse;
}

// One page of directory organisations.
struct OrgsListPaginatedDto {
    QList<OrgModel> orgs;
    int page = 0;
    int limit = 0;
    qint64 total = 0;
    int totalPages = 0;

    static OrgsListPaginatedDto fromProto(const morlan::OrgsListResponse &reply);
    QVariantMap toJson() const;
};
