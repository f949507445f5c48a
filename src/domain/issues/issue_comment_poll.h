#pragma once

#include "domain/issues/issue_comment.h"

// One poll of an issue's conversation: the issue's current status, whether
// the other side has the issue open, and the comments after the cursor.
struct IssueCommentPoll {
    QString status;
    bool peerOpen = false;
    QList<IssueComment> comments;
};
