#pragma once

#include "data/issues/issue_comment_model.h"
#include "data/issues/issue_file_model.h"

#include <QList>

namespace morlan {
// A forward declaration is enough for the reference below and keeps issues.pb.h out of the
// including files.
class Issue;
}

// A support issue with its files and comments.
struct IssueModel {
    QString id;
    QString reporterId;
    QString reporterEmail;
    QString workspaceId;
    QString summary;
    QString description;
    QString status;
    QString logFilename;
    QString logContentType;
    qint64 logSize = 0;
    QString resolvedBy;
    QString resolvedEmail;
    std::optional<QDateTime> resolvedAt;
    QString resolutionNote;
    std::optional<QDateTime> createdAt;
    QList<IssueFileModel> files;
    QList<IssueCommentModel> comments;

    static IssueModel fromProto(const morlan::Issue &issue);
};
