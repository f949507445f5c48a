#pragma once

#include "data/billing/billing_plan_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListPlansResponse;
}

// One page of the reply ListPlansResponse: its items in reply order and the page numbers.
struct ListPlansResponseDto {
    QList<BillingPlanModel> plans;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListPlansResponseDto fromProto(const morlan::ListPlansResponse &message);
    QVariantMap toJson() const;
};
