#pragma once

#include "domain/billing/billing_subscription.h"

#include <QList>

// The subscriptions of a workspace.
struct SubscriptionsList {
    QList<BillingSubscription> items;
};
