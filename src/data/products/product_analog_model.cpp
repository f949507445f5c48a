/*
 * Carries an analog link from its protobuf message into Qt types and from there into a JSON map.
 * Protobuf strings have no null, so texts that may be missing become optionals in fromProto, and
 * toJson passes those optionals on to put.
 */
#include "data/products/product_analog_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/orgs/org_json.h"

#include "ws_products.pb.h"

ProductAnalogModel ProductAnalogModel::fromProto(const morlan::ProductAnalog &a) {
    using DtoLists::optionalString;
    ProductAnalogModel m;
    m.id = QString::fromStdString(a.id());
    m.productId = QString::fromStdString(a.productid());
    m.analogProductId = QString::fromStdString(a.analogproductid());
    // The ratio stays text, so a value such as "0.1" keeps its digits and is not rounded through a
    // double.
    m.ratio = QString::fromStdString(a.ratio());
    m.isBidirectional = a.isbidirectional();
    m.note = optionalString(a.note());
    m.createdAt = DtoDates::_tsToDate(a.createdat());
    m.productName = optionalString(a.productname());
    m.productModel = optionalString(a.productmodel());
    m.analogProductName = optionalString(a.analogproductname());
    m.analogProductModel = optionalString(a.analogproductmodel());
    m.inverted = a.inverted();
    return m;
}

QVariantMap ProductAnalogModel::toJson() const {
    using OrgJson::put;
    // These six keys are present for every link, even when a text is empty or a flag is false.
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("product_id"), productId},
                     {QStringLiteral("analog_product_id"), analogProductId},
                     {QStringLiteral("ratio"), ratio},
                     {QStringLiteral("is_bidirectional"), isBidirectional},
                     {QStringLiteral("inverted"), inverted}};
    put(json, "note", note);
    put(json, "created_at", createdAt);
    put(json, "product_name", productName);
    put(json, "product_model", productModel);
    put(json, "analog_product_name", analogProductName);
    put(json, "analog_product_model", analogProductModel);
    return json;
}
