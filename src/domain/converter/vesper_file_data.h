#pragma once

#include <QByteArray>
#include <QString>

// A downloaded source or result file and its plain file name.
struct VesperFileData {
    QByteArray bytes;
    QString filename;
};
