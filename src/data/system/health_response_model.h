#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace morlan {
class HealthResponse;
}

// The service's health: its status, version and named checks.
struct HealthResponseModel {
    QString status;
    QString version;
    QMap<QString, QString> checks;

    static HealthResponseModel fromProto(const morlan::HealthResponse &reply);
    QVariantMap toJson() const;

    bool operator==(const HealthResponseModel &) const = default;
};
