#pragma once

#include <QByteArray>
#include <QString>

// A file to send with an issue, a comment or a resolution.
struct IssueAttachment {
    QString filename;
    QByteArray bytes;
};
