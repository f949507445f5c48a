/*
 * Converts a workspace's subscriptions from protobuf to a transfer object and then to a map,
 * keeping their order.
 */
#include "data/billing/list_subscriptions_response_dto.h"

#include "data/dto_lists.h"

#include "billing.pb.h"

ListSubscriptionsResponseDto ListSubscriptionsResponseDto::fromProto(const morlan::ListSubscriptionsResponse &message) {
    ListSubscriptionsResponseDto dto;
    dto.subscriptions = DtoLists::fromProtoList<BillingSubscriptionModel>(message.subscriptions());
    return dto;
}

QVariantMap ListSubscriptionsResponseDto::toJson() const {
    QVariantList list;
    list.reserve(subscriptions.size());
    for (const BillingSubscriptionModel &item : subscriptions)
        list.append(item.toJson());
    // The list is the only key, as this reply has no paging. With no subscriptions the key
    // remains, holding an empty list.
    return {{QStringLiteral("subscriptions"), list}};
}
