#pragma once

#include "data/workspaces/workspace_invite_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListInvitesResponse;
}

// One page of the reply ListInvitesResponse: its items in reply order and the page numbers.
struct ListInvitesResponseDto {
    QList<WorkspaceInviteModel> invites;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListInvitesResponseDto fromProto(const morlan::ListInvitesResponse &message);
    QVariantMap toJson() const;
};
