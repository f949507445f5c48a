#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A file of an issue, of its resolution or of a comment.
struct IssueFile {
    QString id;
    QString filename;
    QString contentType;
    qint64 size = 0;
    std::optional<QDateTime> createdAt;
};
