#pragma once

#include <QByteArray>
#include <QString>

// A downloaded support log archive or issue file. The name is a plain file
// name (no folders), safe to offer in a save dialog.
struct IssueLogFile {
    QString filename;
    QByteArray bytes;
};
