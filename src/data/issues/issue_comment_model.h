/*
 * Holds an issue comment as plain Qt values, detached from the protobuf message it is filled from.
 */
#pragma once

#include "data/issues/issue_file_model.h"

#include <QList>

namespace morlan {
// A forward declaration is enough for the reference parameter below.
class IssueComment;
}

// One comment of an issue's conversation.
struct IssueCommentModel {
    QString id;
    QString authorUserId;
    QString authorEmail;
    QString authorKind;
    QString body;
    std::optional<QDateTime> createdAt;
    QList<IssueFileModel> files;

    static IssueCommentModel fromProto(const morlan::IssueComment &comment);
};
