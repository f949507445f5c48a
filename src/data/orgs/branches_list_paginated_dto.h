/*
 * Holds one page of branches with its paging numbers, between the protobuf reply and the map form.
 */
#pragma once

#include "data/orgs/org_branch_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListBranchesResponse;
}

// One page of an organisation's branches.
struct BranchesListPaginatedDto {
    QList<OrgBranchModel> branches;
    int page = 0;
    int limit = 0;
    // Counts in 64 bits, unlike the page fields.
    qint64 total = 0;
    int totalPages = 0;

    static BranchesListPaginatedDto fromProto(const morlan::ListBranchesResponse &reply);
    QVariantMap toJson() const;
};
