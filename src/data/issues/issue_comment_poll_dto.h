#pragma once

#include "data/issues/issue_comment_model.h"

namespace morlan {
class PollIssueCommentsResponse;
}

// One poll of a conversation: the issue's status, the other side's
// presence and the comments after the cursor.
struct IssueCommentPollDto {
    QString status;
    bool peerOpen = false;
    QList<IssueCommentModel> comments;

    static IssueCommentPollDto fromProto(const morlan::PollIssueCommentsResponse &reply);
};
