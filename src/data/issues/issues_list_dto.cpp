/*
 * Converts a page of issues and takes the paging numbers from the reply; nothing is counted here.
 */
#include "data/issues/issues_list_dto.h"

#include "data/dto_lists.h"

#include "issues.pb.h"

IssuesListDto IssuesListDto::fromProto(const morlan::IssuesListResponse &r) {
    IssuesListDto d;
    d.issues = DtoLists::fromProtoList<IssueModel>(r.issues());
    d.total = r.total();
    d.page = r.page();
    d.limit = r.limit();
    d.totalPages = r.totalpages();
    return d;
}
