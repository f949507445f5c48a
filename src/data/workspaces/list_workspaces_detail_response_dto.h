#pragma once

#include "data/workspaces/workspace_detail_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListWorkspacesDetailResponse;
}

// One page of the reply ListWorkspacesDetailResponse: its items in reply order and the page numbers.
struct ListWorkspacesDetailResponseDto {
    QList<WorkspaceDetailModel> workspaces;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListWorkspacesDetailResponseDto fromProto(const morlan::ListWorkspacesDetailResponse &message);
    QVariantMap toJson() const;
};
