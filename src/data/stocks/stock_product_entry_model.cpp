/*
 * Copies a product's details and its balance at a stock from the message into Qt types, and writes
 * them out as JSON. The units are the one optional part in both directions.
 */
#include "data/stocks/stock_product_entry_model.h"

#include "data/dto_json_writer.h"

#include "ws_stocks.pb.h"

StockProductEntryModel StockProductEntryModel::fromProto(const morlan::StockProductEntry &m) {
    StockProductEntryModel e;
    e.productId = QString::fromStdString(m.productid());
    e.productName = QString::fromStdString(m.productname());
    e.productFullName = QString::fromStdString(m.productfullname());
    e.productModel = QString::fromStdString(m.productmodel());
    e.productArticle = QString::fromStdString(m.productarticle());
    e.manufacturerInn = QString::fromStdString(m.manufacturerinn());
    e.manufacturerName = QString::fromStdString(m.manufacturername());
    // Keeps "no units sent" apart from "blank units", since protobuf returns a default instance
    // for an unset submessage.
    if (m.has_productunits())
        e.productUnits = UnitDataModel::fromProto(m.productunits());
    e.balance = QString::fromStdString(m.balance());
    return e;
}

QVariantMap StockProductEntryModel::toJson() const {
    DtoJsonWriter w;
    w.put("product_id", productId)
        .put("product_name", productName)
        .put("product_full_name", productFullName)
        .put("product_model", productModel)
        .put("product_article", productArticle)
        .put("manufacturer_inn", manufacturerInn)
        .put("manufacturer_name", manufacturerName);
    // An entry without units gets no product_units key at all, so readers of the map must allow
    // for its absence.
    if (productUnits)
        w.put("product_units", productUnits->toJson());
    return w.put("balance", balance).take();
}
