#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class VesperConversion;
}

// One conversion of the history; the dates travel as text. The two file
// names are reduced to plain file names on arrival.
struct VesperConversionModel {
    QString id;
    QString name;
    QString sourceFilename;
    QString resultFilename;
    QString sourceKey;
    QString resultKey;
    qint64 sourceSize = 0;
    qint64 resultSize = 0;
    QString userId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static VesperConversionModel fromProto(const morlan::VesperConversion &c);
    QVariantMap toJson() const;
};
