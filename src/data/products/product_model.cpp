/*
 * Reads a workspace product from its protobuf message and writes it out as a JSON map. The nested
 * unit data and manufacturer are converted by their own models, in both directions.
 */
#include "data/products/product_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/orgs/org_json.h"

#include "ws_products.pb.h"

ProductModel ProductModel::fromProto(const morlan::WsProduct &p) {
    using DtoLists::optionalString;
    ProductModel m;
    m.id = QString::fromStdString(p.id());
    m.name = QString::fromStdString(p.name());
    m.fullName = optionalString(p.fullname());
    m.model = optionalString(p.model());
    m.article = optionalString(p.article());
    m.description = optionalString(p.description());
    // The presence check matters because protobuf returns a default instance for an unset message,
    // which would otherwise pass for real, empty unit data. The manufacturer is guarded for the
    // same reason.
    if (p.has_units())
        m.units = UnitDataModel::fromProto(p.units());
    if (p.has_manufacturer())
        m.manufacturer = OrgModel::fromProto(p.manufacturer());
    m.isActive = p.isactive();
    m.createdAt = DtoDates::_tsToDate(p.createdat());
    m.updatedAt = DtoDates::_tsToDate(p.updatedat());
    return m;
}

QVariantMap ProductModel::toJson() const {
    using OrgJson::put;
    QVariantMap json{{QStringLiteral("id"), id}, {QStringLiteral("name"), name},
                     {QStringLiteral("is_active"), isActive}};
    put(json, "full_name", fullName);
    put(json, "model", model);
    put(json, "article", article);
    put(json, "description", description);
    // Without unit data the key is left out of the map entirely, not written as null.
    if (units)
        json.insert(QStringLiteral("units"), units->toJson());
    if (manufacturer)
        json.insert(QStringLiteral("manufacturer"), manufacturer->toJson());
    put(json, "created_at", createdAt);
    put(json, "updated_at", updatedAt);
    return json;
}
