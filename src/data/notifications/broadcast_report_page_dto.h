#pragma once

#include "domain/notifications/broadcast_report_recipient.h"

#include <QList>

namespace morlan {
class BroadcastReportResponse;
class BroadcastReportUser;
class BroadcastReportDevice;
}

// One page of a delivery report: the recipients with a user id and the
// service's page count.
struct BroadcastReportPageDto {
    QList<BroadcastReportRecipient> recipients;
    int totalPages = 0;

    static BroadcastReportPageDto fromProto(const morlan::BroadcastReportResponse &reply);
};

BroadcastReportRecipient _reportRecipientFromProto(const morlan::BroadcastReportUser &user);
BroadcastReportDevice _reportDeviceFromProto(const morlan::BroadcastReportDevice &device);
