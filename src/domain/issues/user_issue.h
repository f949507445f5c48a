#pragma once

#include "domain/issues/issue_comment.h"
#include "domain/issues/issue_file.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A support issue with its files and its conversation. Statuses are the
// service's texts "open", "in_progress" (both active), "resolved" and
// "withdrawn"; they are compared exactly.
struct UserIssue {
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
    QList<IssueFile> files;
    QList<IssueComment> comments;

    bool isOpen() const;
    bool isInProgress() const;
    bool isActive() const;
    bool isResolved() const;
    // The files sent with the resolution, in order.
    QList<IssueFile> resolutionFiles() const;
    bool hasResolution() const;
    // The log pseudo-file first, then the files sent before the resolution.
    QList<IssueFile> openingFiles() const;
    QString logArchiveFilename() const;
    QString shortNumber() const;

    // A copy with another conversation and, when given, another status.
    UserIssue copyWith(QList<IssueComment> newComments, std::optional<QString> newStatus = std::nullopt) const;
};

// The id of the log pseudo-file that stands for an issue's support log.
inline const QString kIssueLogAttachmentId = QStringLiteral("__issue_log__");

bool isIssueLogAttachment(const IssueFile &file);
// Whether the file came with the resolution made at `resolvedAt`: created
// no earlier than one second before it.
bool isIssueResolutionAttachment(const IssueFile &file, const std::optional<QDateTime> &resolvedAt);
IssueFile issueLogAsFile(const UserIssue &issue);
// "morlan-logs-yyyyMMdd-<short number>.zip", the local date of `time` (now
// when absent).
QString issueLogArchiveFilename(const std::optional<QDateTime> &time, const QString &issueId);
// The short number of an issue: its id cleaned to Latin letters, digits,
// ".", "_" and "-", cut before the first inner "-"; "issue" when nothing is
// left.
QString issueLogIdFragment(const QString &issueId);
