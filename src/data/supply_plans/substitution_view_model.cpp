/*
 * Builds a substitution together with its display names from one protobuf message, and flattens
 * both into one map. The nested substitution is converted and written by SubstitutionModel, so a
 * field added there appears here too.
 */
#include "data/supply_plans/substitution_view_model.h"

#include "ws_supply_plans.pb.h"

SubstitutionViewModel SubstitutionViewModel::fromProto(const morlan::SubstitutionViewMessage &m) {
    const auto str = [](const std::string &s) { return QString::fromStdString(s); };
    SubstitutionViewModel v;
    // An unset nested message reads as a default instance, which gives a substitution with empty
    // strings.
    v.substitution = SubstitutionModel::fromProto(m.substitution());
    v.plannedProductId = str(m.plannedproductid());
    v.plannedProductName = str(m.plannedproductname());
    v.plannedProductModel = str(m.plannedproductmodel());
    v.substituteProductName = str(m.substituteproductname());
    v.substituteProductModel = str(m.substituteproductmodel());
    v.targetId = str(m.targetid());
    v.targetName = str(m.targetname());
    v.providerId = str(m.providerid());
    v.providerName = str(m.providername());
    v.userName = str(m.username());
    // Taken from the message, not counted from substitution.documents.
    v.documentCount = m.documentcount();
    return v;
}

QVariantMap SubstitutionViewModel::toJson() const {
    // insert() replaces an equal key, so a display key must not match one of SubstitutionModel's;
    // planned_product_id and substitute_product_id, for instance, stay apart.
    QVariantMap json = substitution.toJson();
    json.insert(QStringLiteral("planned_product_id"), plannedProductId);
    json.insert(QStringLiteral("planned_product_name"), plannedProductName);
    json.insert(QStringLiteral("planned_product_model"), plannedProductModel);
    json.insert(QStringLiteral("substitute_product_name"), substituteProductName);
    json.insert(QStringLiteral("substitute_product_model"), substituteProductModel);
    json.insert(QStringLiteral("target_id"), targetId);
    json.insert(QStringLiteral("target_name"), targetName);
    json.insert(QStringLiteral("provider_id"), providerId);
    json.insert(QStringLiteral("provider_name"), providerName);
    json.insert(QStringLiteral("user_name"), userName);
    json.insert(QStringLiteral("document_count"), documentCount);
    return json;
}
