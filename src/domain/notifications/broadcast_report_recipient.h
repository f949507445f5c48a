#pragma once

#include "domain/notifications/broadcast_report_device.h"

#include <QList>

// One recipient's row of a delivery report.
struct BroadcastReportRecipient {
    QString userId;
    QString email;
    std::optional<QDateTime> readAt;
    QString pushStatus;
    QList<BroadcastReportDevice> devices;
};
