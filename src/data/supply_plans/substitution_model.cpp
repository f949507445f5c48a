/*
 * Copies a substitution message field by field into Qt types and writes the model as a map with
 * snake_case keys. Optional fields keep the difference between unset and empty.
 */
#include "data/supply_plans/substitution_model.h"

#include "data/dto_json_writer.h"

#include "ws_supply_plans.pb.h"

SubstitutionModel SubstitutionModel::fromProto(const morlan::SubstitutionMessage &m) {
    const auto str = [](const std::string &s) { return QString::fromStdString(s); };
    SubstitutionModel s;
    s.id = str(m.id());
    s.workspaceId = str(m.workspaceid());
    s.planId = str(m.planid());
    s.substituteProductId = str(m.substituteproductid());
    s.qtyPlanned = str(m.qtyplanned());
    s.qtySubstitute = str(m.qtysubstitute());
    // An unset string field reads as an empty string, so has_operationid() is what leaves
    // operationId at std::nullopt.
    if (m.has_operationid())
        s.operationId = str(m.operationid());
    if (m.has_reason())
        s.reason = str(m.reason());
    s.userId = str(m.userid());
    s.createdAt = DtoDates::_tsToDate(m.createdat());
    // An unset timestamp would read as a default message with zero seconds; the check keeps
    // cancelledAt empty for a substitution that isn't cancelled.
    if (m.has_cancelledat())
        s.cancelledAt = DtoDates::_tsToDate(m.cancelledat());
    s.documents = DocumentModel::fromProtoList(m.documents());
    return s;
}

QVariantMap SubstitutionModel::toJson() const {
    return DtoJsonWriter()
        .put("id", id)
        .put("workspace_id", workspaceId)
        .put("plan_id", planId)
        .put("substitute_product_id", substituteProductId)
        .put("qty_planned", qtyPlanned)
        .put("qty_substitute", qtySubstitute)
        .put("operation_id", operationId)
        .put("reason", reason)
        .put("user_id", userId)
        .put("created_at", createdAt)
        .put("cancelled_at", cancelledAt)
        .putList("documents", documents)
        .take();
}
