/*
 * Carries a page of detailed workspaces from the protobuf reply to a QVariantMap: fromProto copies
 * the rows and page numbers, toJson writes them back out under "workspaces".
 */
#include "data/workspaces/list_workspaces_detail_response_dto.h"

#include "data/dto_lists.h"

#include "workspaces.pb.h"

ListWorkspacesDetailResponseDto ListWorkspacesDetailResponseDto::fromProto(const morlan::ListWorkspacesDetailResponse &message) {
    ListWorkspacesDetailResponseDto dto;
    dto.workspaces = DtoLists::fromProtoList<WorkspaceDetailModel>(message.workspaces());
    dto.total = message.total();
    dto.page = message.page();
    dto.limit = message.limit();
    dto.totalPages = message.totalpages();
    return dto;
}

QVariantMap ListWorkspacesDetailResponseDto::toJson() const {
    QVariantList list;
    list.reserve(workspaces.size());
    // Rows are appended in list order, and an empty page still yields the key "workspaces" with an
    // empty list.
    for (const WorkspaceDetailModel &item : workspaces)
        list.append(item.toJson());
    QVariantMap json{{QStringLiteral("workspaces"), list}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
