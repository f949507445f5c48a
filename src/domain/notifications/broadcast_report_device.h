#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One device of a recipient in a delivery report.
struct BroadcastReportDevice {
    QString platform;
    QString appVersion;
    QString language;
    std::optional<QDateTime> updatedAt;
    bool pushEligible = false;
};
