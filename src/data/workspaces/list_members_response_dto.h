#pragma once

#include "data/workspaces/workspace_member_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListMembersResponse;
}

// One page of the reply ListMembersResponse: its items in reply order and the page numbers.
struct ListMembersResponseDto {
    QList<WorkspaceMemberModel> members;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListMembersResponseDto fromProto(const morlan::ListMembersResponse &message);
    QVariantMap toJson() const;
};
