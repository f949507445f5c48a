/*
 * Turns a file message into Qt values; the name goes through plainFileName before it is stored, so
 * later code never sees the raw one.
 */
#include "data/issues/issue_file_model.h"

#include "core/utils/plain_file_name.h"
#include "data/dto_dates.h"

#include "issues.pb.h"

IssueFileModel IssueFileModel::fromProto(const morlan::IssueFile &file) {
    IssueFileModel m;
    m.id = QString::fromStdString(file.id());
    m.filename = plainFileName(QString::fromStdString(file.filename()));
    m.contentType = QString::fromStdString(file.contenttype());
    m.size = file.size();
    m.createdAt = DtoDates::_tsToDate(file.createdat());
    return m;
}
