/*
 * Carries a page of templates with its paging numbers; its fromProto is defined in
 * notification_lists.cpp along with the other lists.
 */
#pragma once

#include "data/notifications/broadcast_template_model.h"

#include <QList>

namespace morlan {
class BroadcastTemplatesListResponse;
}

// One page of a paged list.
struct BroadcastTemplatesListDto {
    QList<BroadcastTemplateModel> templates;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static BroadcastTemplatesListDto fromProto(const morlan::BroadcastTemplatesListResponse &reply);
};
