#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class IssueFile;
}

// A file of an issue as the service describes it. The name is reduced to a
// plain file name on arrival.
struct IssueFileModel {
    QString id;
    QString filename;
    QString contentType;
    qint64 size = 0;
    std::optional<QDateTime> createdAt;

    static IssueFileModel fromProto(const morlan::IssueFile &file);
};
