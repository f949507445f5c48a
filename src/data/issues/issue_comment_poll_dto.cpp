/*
 * Turns a poll reply into a plain Qt value, so code past this point needs no protobuf type or
 * header.
 */
#include "data/issues/issue_comment_poll_dto.h"

#include "data/dto_lists.h"

#include "issues.pb.h"

IssueCommentPollDto IssueCommentPollDto::fromProto(const morlan::PollIssueCommentsResponse &r) {
    IssueCommentPollDto d;
    d.status = QString::fromStdString(r.status());
    d.peerOpen = r.peeropen();
    d.comments = DtoLists::fromProtoList<IssueCommentModel>(r.comments());
    return d;
}
