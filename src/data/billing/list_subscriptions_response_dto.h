#pragma once

#include "data/billing/billing_subscription_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListSubscriptionsResponse;
}

// The subscriptions of a workspace, in reply order (no paging).
struct ListSubscriptionsResponseDto {
    QList<BillingSubscriptionModel> subscriptions;

    static ListSubscriptionsResponseDto fromProto(const morlan::ListSubscriptionsResponse &message);
    QVariantMap toJson() const;
};
