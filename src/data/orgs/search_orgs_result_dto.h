#pragma once

#include "data/orgs/org_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class SearchOrgsResponse;
}

// The organisations a search found; `dbCount` of them are in the directory,
// `dadataCount` come from the outside company-data registry.
struct SearchOrgsResultDto {
    QList<OrgModel> orgs;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;
    int dbCount = 0;
    int dadataCount = 0;

    static SearchOrgsResultDto fromProto(const morlan::SearchOrgsResponse &reply);
    QVariantMap toJson() const;
};
