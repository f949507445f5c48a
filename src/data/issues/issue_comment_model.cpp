/*
 * Copies a protobuf comment into a model of Qt values, converting its time and attached files
 * through the shared DTO helpers.
 */
#include "data/issues/issue_comment_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "issues.pb.h"

IssueCommentModel IssueCommentModel::fromProto(const morlan::IssueComment &c) {
    IssueCommentModel m;
    // An unset proto3 string reads as empty, so missing texts arrive here as empty strings.
    m.id = QString::fromStdString(c.id());
    m.authorUserId = QString::fromStdString(c.authoruserid());
    m.authorEmail = QString::fromStdString(c.authoremail());
    m.authorKind = QString::fromStdString(c.authorkind());
    m.body = QString::fromStdString(c.body());
    m.createdAt = DtoDates::_tsToDate(c.createdat());
    m.files = DtoLists::fromProtoList<IssueFileModel>(c.files());
    return m;
}
