/*
 * Converts one plan position from protobuf to Qt types and to a map with snake_case keys.
 * fromProto() and toJson() list the fields by hand, so a new field has to be added in both.
 */
#include "data/supply_plans/supply_plan_full_model.h"

#include "data/dto_json_writer.h"

#include "ws_supply_plans.pb.h"

SupplyPlanFullModel SupplyPlanFullModel::fromProto(const morlan::SupplyPlanFullMessage &m) {
    // protobuf holds strings as UTF-8 in std::string, which fromStdString() decodes.
    const auto str = [](const std::string &s) { return QString::fromStdString(s); };
    SupplyPlanFullModel p;
    p.id = str(m.id());
    p.providerId = str(m.providerid());
    p.providerName = str(m.providername());
    p.targetId = str(m.targetid());
    p.targetName = str(m.targetname());
    p.productId = str(m.productid());
    p.productName = str(m.productname());
    p.productModel = str(m.productmodel());
    p.productArticle = str(m.productarticle());
    p.manufacturerName = str(m.manufacturername());
    p.unitName = str(m.unitname());
    // Kept as the text that was sent, so 0.1 isn't rounded to a binary fraction.
    p.plannedQty = str(m.plannedqty());
    // note is optional: a message without it leaves std::nullopt, while a note set to an empty
    // string stays an empty string.
    if (m.has_note())
        p.note = str(m.note());
    p.createdAt = DtoDates::_tsToDate(m.createdat());
    p.updatedAt = DtoDates::_tsToDate(m.updatedat());
    p.documents = DocumentModel::fromProtoList(m.documents());
    return p;
}

QVariantMap SupplyPlanFullModel::toJson() const {
    return DtoJsonWriter()
        .put("id", id)
        .put("provider_id", providerId)
        .put("provider_name", providerName)
        .put("target_id", targetId)
        .put("target_name", targetName)
        .put("product_id", productId)
        .put("product_name", productName)
        .put("product_model", productModel)
        .put("product_article", productArticle)
        .put("manufacturer_name", manufacturerName)
        .put("unit_name", unitName)
        .put("planned_qty", plannedQty)
        .put("note", note)
        .put("created_at", createdAt)
        .put("updated_at", updatedAt)
        .putList("documents", documents)
        .take();
}
