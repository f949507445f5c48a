/*
 * Converts a page of plans from protobuf to a transfer object and then to a map, leaving each item
 * to BillingPlanModel.
 */
#include "data/billing/list_plans_response_dto.h"

#include "data/dto_lists.h"

#include "billing.pb.h"

ListPlansResponseDto ListPlansResponseDto::fromProto(const morlan::ListPlansResponse &message) {
    ListPlansResponseDto dto;
    // The item type is named explicitly because it decides which model the shared helper builds.
    dto.plans = DtoLists::fromProtoList<BillingPlanModel>(message.plans());
    dto.total = message.total();
    dto.page = message.page();
    dto.limit = message.limit();
    dto.totalPages = message.totalpages();
    return dto;
}

QVariantMap ListPlansResponseDto::toJson() const {
    QVariantList list;
    list.reserve(plans.size());
    for (const BillingPlanModel &item : plans)
        list.append(item.toJson());
    QVariantMap json{{QStringLiteral("plans"), list}};
    // Adds the paging fields next to "plans"; the arguments go page, limit, total, totalPages.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
