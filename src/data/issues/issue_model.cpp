/*
 * Builds an issue together with its files and comments from one protobuf message. Strings are
 * decoded from UTF-8, and both lists go through the shared list helper with the model type as its
 * parameter.
 */
#include "data/issues/issue_model.h"

#include "core/utils/plain_file_name.h"
#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "issues.pb.h"

IssueModel IssueModel::fromProto(const morlan::Issue &i) {
    IssueModel m;
    m.id = QString::fromStdString(i.id());
    m.reporterId = QString::fromStdString(i.reporterid());
    m.reporterEmail = QString::fromStdString(i.reporteremail());
    m.workspaceId = QString::fromStdString(i.workspaceid());
    m.summary = QString::fromStdString(i.summary());
    m.description = QString::fromStdString(i.description());
    m.status = QString::fromStdString(i.status());
    // Only this string is reduced to a plain file name; the others are stored as received.
    m.logFilename = plainFileName(QString::fromStdString(i.logfilename()));
    m.logContentType = QString::fromStdString(i.logcontenttype());
    m.logSize = i.logsize();
    m.resolvedBy = QString::fromStdString(i.resolvedby());
    m.resolvedEmail = QString::fromStdString(i.resolvedemail());
    // Kept optional, so an issue without a resolution date need not hold a made-up one.
    m.resolvedAt = DtoDates::_tsToDate(i.resolvedat());
    m.resolutionNote = QString::fromStdString(i.resolutionnote());
    m.createdAt = DtoDates::_tsToDate(i.createdat());
    m.files = DtoLists::fromProtoList<IssueFileModel>(i.files());
    m.comments = DtoLists::fromProtoList<IssueCommentModel>(i.comments());
    return m;
}
