#pragma once

#include <QByteArray>
#include <QString>

// A downloaded log archive or issue file, made by the download operations:
// the name is a plain file name, never empty.
struct IssueLogFileDto {
    QString filename;
    QByteArray bytes;
    QString contentType;
};
