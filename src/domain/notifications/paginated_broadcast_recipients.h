#pragma once

#include "domain/notifications/broadcast_inbox_recipient.h"

#include <QList>

// One page of a broadcast's recipients.
struct PaginatedBroadcastRecipients {
    QList<BroadcastInboxRecipient> items;
    qint64 total = 0;
    int totalPages = 0;
};
