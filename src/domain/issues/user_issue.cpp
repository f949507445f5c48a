/*
 * Derives what a support issue shows from its raw fields: its state, the split of its files into
 * opening and resolution ones, and the name of its log archive. The split rests on
 * isIssueResolutionAttachment, which compares creation times, so each file lands in exactly one of
 * the two lists. Archive names and short numbers both go through issueLogIdFragment, which keeps
 * them consistent.
 */
#include "domain/issues/user_issue.h"

#include <QTimeZone>

bool UserIssue::isOpen() const { return status == QLatin1String("open"); }
bool UserIssue::isInProgress() const { return status == QLatin1String("in_progress"); }
bool UserIssue::isActive() const { return isOpen() || isInProgress(); }
bool UserIssue::isResolved() const { return status == QLatin1String("resolved"); }

QList<IssueFile> UserIssue::resolutionFiles() const {
    QList<IssueFile> out;
    for (const IssueFile &f : files) {
        if (isIssueResolutionAttachment(f, resolvedAt))
            out.append(f);
    }
    return out;
}

// A note of spaces alone does not count, but one resolution file is enough even without a note.
bool UserIssue::hasResolution() const {
    return !resolutionNote.trimmed().isEmpty() || !resolutionFiles().isEmpty();
}

QList<IssueFile> UserIssue::openingFiles() const {
    // The log entry is added unconditionally, so this list is never empty, even for an issue
    // without files.
    QList<IssueFile> out{issueLogAsFile(*this)};
    for (const IssueFile &f : files) {
        if (!isIssueResolutionAttachment(f, resolvedAt))
            out.append(f);
    }
    return out;
}

QString UserIssue::logArchiveFilename() const { return issueLogArchiveFilename(createdAt, id); }

QString UserIssue::shortNumber() const { return issueLogIdFragment(id); }

UserIssue UserIssue::copyWith(QList<IssueComment> newComments, std::optional<QString> newStatus) const {
    UserIssue copy = *this;
    copy.comments = std::move(newComments);
    // Only the status text changes; `resolvedAt` and the resolution note stay as they were, so the
    // split of files does too.
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

bool isIssueLogAttachment(const IssueFile &file) { return file.id == kIssueLogAttachmentId; }

bool isIssueResolutionAttachment(const IssueFile &file, const std::optional<QDateTime> &resolvedAt) {
    // Without both times a file counts as an opening one, so an unresolved issue has no resolution
    // files.
    if (!resolvedAt || !file.createdAt)
        return false;
    // For a resolution at 12:00:00.000, a file from 11:59:59.000 still belongs to it and one from
    // 11:59:58.999 does not.
    return file.createdAt->toMSecsSinceEpoch() >= resolvedAt->toMSecsSinceEpoch() - 1000;
}

IssueFile issueLogAsFile(const UserIssue &issue) {
    IssueFile f;
    f.id = kIssueLogAttachmentId;
    // The name is built from the creation time and id; the stored `logFilename` is not used.
    f.filename = issue.logArchiveFilename();
    f.contentType = issue.logContentType.isEmpty() ? QStringLiteral("application/zip") : issue.logContentType;
    f.size = issue.logSize;
    f.createdAt = issue.createdAt;
    return f;
}

QString issueLogArchiveFilename(const std::optional<QDateTime> &time, const QString &issueId) {
    const QDateTime local = (time ? *time : QDateTime::currentDateTime()).toLocalTime();
    return QStringLiteral("morlan-logs-") + local.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           issueLogIdFragment(issueId) + QStringLiteral(".zip");
}

QString issueLogIdFragment(const QString &issueId) {
    QString cleaned;
    for (const QChar c : issueId.trimmed()) {
        const char16_t u = c.unicode();
        // Explicit ASCII ranges drop letters of other scripts, which a general letter test would
        // let through.
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
                          u == '_' || u == '-';
        if (keep)
            cleaned.append(c);
    }
    if (cleaned.isEmpty())
        return QStringLiteral("issue");
    const qsizetype dash = cleaned.indexOf(QLatin1Char('-'));
    // "3f2a-77" gives "3f2a". A dash at index 0 does not cut, since that would leave an empty
    // text.
    if (dash > 0)
        return cleaned.left(dash);
    return cleaned;
}
