#pragma once

#include "domain/notifications/broadcast_inbox_recipient.h"

#include <QList>

namespace morlan {
class BroadcastRecipientsListResponse;
}

// One page of recipients; rows without a user id are dropped, while
// `total` and `totalPages` stay as the service counted them.
struct BroadcastRecipientsListDto {
    QList<BroadcastInboxRecipient> users;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static BroadcastRecipientsListDto fromProto(const morlan::BroadcastRecipientsListResponse &reply);
};
