#pragma once

#include "data/issues/issue_model.h"

namespace morlan {
class IssuesListResponse;
}

// One page of issues.
struct IssuesListDto {
    QList<IssueModel> issues;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static IssuesListDto fromProto(const morlan::IssuesListResponse &reply);
};
