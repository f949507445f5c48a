#pragma once

#include "data/workspaces/workspace_activity_event_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListActivityJournalResponse;
}

// One page of the reply ListActivityJournalResponse: its items in reply order and the page numbers.
struct ListActivityJournalResponseDto {
    QList<WorkspaceActivityEventModel> events;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListActivityJournalResponseDto fromProto(const morlan::ListActivityJournalResponse &message);
    QVariantMap toJson() const;
};
