#pragma once

#include "domain/billing/billing_plan.h"

#include <QList>

// One page of plans.
struct PaginatedBillingPlans {
    QList<BillingPlan> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
