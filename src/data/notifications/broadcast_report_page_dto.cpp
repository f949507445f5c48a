/*
 * Reads one page of a delivery report straight into domain types, without a model in between: the
 * page builds its recipients, and each recipient its devices.
 */
#include "data/notifications/broadcast_report_page_dto.h"

#include "data/dto_dates.h"

#include "notifications.pb.h"

BroadcastReportDevice _reportDeviceFromProto(const morlan::BroadcastReportDevice &d) {
    return BroadcastReportDevice{QString::fromStdString(d.platform()), QString::fromStdString(d.appversion()),
                                 QString::fromStdString(d.language()), DtoDates::_tsToDate(d.updatedat()),
                                 d.pusheligible()};
}

BroadcastReportRecipient _reportRecipientFromProto(const morlan::BroadcastReportUser &u) {
    BroadcastReportRecipient r;
    r.userId = QString::fromStdString(u.userid());
    r.email = QString::fromStdString(u.email());
    r.readAt = DtoDates::_tsToDate(u.readat());
    r.pushStatus = QString::fromStdString(u.pushstatus());
    // A user without devices gets an empty list.
    for (const morlan::BroadcastReportDevice &d : u.devices())
        r.devices.append(_reportDeviceFromProto(d));
    return r;
}

BroadcastReportPageDto BroadcastReportPageDto::fromProto(const morlan::BroadcastReportResponse &reply) {
    BroadcastReportPageDto d;
    for (const morlan::BroadcastReportUser &u : reply.users()) {
        BroadcastReportRecipient r = _reportRecipientFromProto(u);
        // The check comes before the move, which may leave `r` without its id. Of 100 users, one
        // of them without an id, `recipients` holds 99.
        if (!r.userId.isEmpty())
            d.recipients.append(std::move(r));
    }
    d.totalPages = reply.totalpages();
    return d;
}
