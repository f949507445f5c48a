#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One entry of the converter's history. The file names are plain names.
struct VesperConversion {
    QString id;
    QString name;
    QString sourceFilename;
    QString resultFilename;
    std::optional<QDateTime> createdAt;
};
