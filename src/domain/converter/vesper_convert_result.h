#pragma once

#include <QByteArray>
#include <QString>

// The workbook of a conversion just made and its plain file name (empty
// when the service named none).
struct VesperConvertResult {
    QByteArray bytes;
    QString filename;
};
