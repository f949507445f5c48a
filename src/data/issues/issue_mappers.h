/*
 * Maps issue transfer objects to domain entities through one overload set, where the argument type
 * picks the conversion. An issue pulls in its files and comments, and each comment its own files,
 * so one call converts the whole tree. An overload must stand above those that call it, since
 * these are plain inline functions.
 */
#pragma once

// Transfer objects of the issue operations to their entities.

#include "data/issues/issue_comment_poll_dto.h"
#include "data/issues/issue_log_file_dto.h"
#include "data/issues/issue_model.h"
#include "data/issues/issues_list_dto.h"
#include "domain/issues/issue_comment_poll.h"
#include "domain/issues/issue_log_file.h"
#include "domain/issues/paginated_issues.h"
#include "domain/issues/user_issue.h"

// Values are matched by position, so this order must follow the fields of IssueFile; swapped
// strings would still compile.
inline IssueFile toDomain(const IssueFileModel &m) {
    return IssueFile{m.id, m.filename, m.contentType, m.size, m.createdAt};
}

inline QList<IssueFile> toDomain(const QList<IssueFileModel> &files) {
    QList<IssueFile> out;
    out.reserve(files.size());
    for (const IssueFileModel &f : files)
        out.append(toDomain(f));
    return out;
}

inline IssueComment toDomain(const IssueCommentModel &m) {
    return IssueComment{m.id, m.authorEmail, m.authorKind, m.body, m.createdAt, toDomain(m.files)};
}

inline QList<IssueComment> toDomain(const QList<IssueCommentModel> &comments) {
    QList<IssueComment> out;
    out.reserve(comments.size());
    for (const IssueCommentModel &c : comments)
        out.append(toDomain(c));
    return out;
}

// Assigned field by field, so a field added to IssueModel reaches callers only once it is copied
// here too.
inline UserIssue toDomain(const IssueModel &m) {
    UserIssue i;
    i.id = m.id;
    i.reporterId = m.reporterId;
    i.reporterEmail = m.reporterEmail;
    i.workspaceId = m.workspaceId;
    i.summary = m.summary;
    i.description = m.description;
    i.status = m.status;
    i.logFilename = m.logFilename;
    i.logContentType = m.logContentType;
    i.logSize = m.logSize;
    i.resolvedBy = m.resolvedBy;
    i.resolvedEmail = m.resolvedEmail;
    i.resolvedAt = m.resolvedAt;
    i.resolutionNote = m.resolutionNote;
    i.createdAt = m.createdAt;
    i.files = toDomain(m.files);
    i.comments = toDomain(m.comments);
    return i;
}

// The page's `limit` is not carried over; items keep the order of `issues`.
inline PaginatedIssues toDomain(const IssuesListDto &d) {
    PaginatedIssues p;
    p.items.reserve(d.issues.size());
    for (const IssueModel &m : d.issues)
        p.items.append(toDomain(m));
    p.total = d.total;
    p.page = d.page;
    p.totalPages = d.totalPages;
    return p;
}

inline IssueCommentPoll toDomain(const IssueCommentPollDto &d) {
    return IssueCommentPoll{d.status, d.peerOpen, toDomain(d.comments)};
}

// The content type stays behind: the entity gets only the name and the bytes.
inline IssueLogFile toDomain(const IssueLogFileDto &d) {
    return IssueLogFile{d.filename, d.bytes};
}
