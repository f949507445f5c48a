/*
 * Holds a page of branch rows with its counters between the protobuf reply and the JSON or domain
 * form; the reply is only forward-declared, so includers need no generated header.
 */
#pragma once

#include "data/ws_orgs/ws_org_branch_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListWsBranchesResponse;
}

// One page of a workspace organisation's branches.
struct ListWsBranchesResponseDto {
    QList<WsOrgBranchModel> branches;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListWsBranchesResponseDto fromProto(const morlan::ListWsBranchesResponse &reply);
    QVariantMap toJson() const;
};
