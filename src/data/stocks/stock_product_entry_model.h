#pragma once

#include "data/units/unit_data_model.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class StockProductEntry;
}

// The balance of one product on a stock, from StockProductEntry.
struct StockProductEntryModel {
    QString productId;
    QString productName;
    QString productFullName;
    QString productModel;
    QString productArticle;
    QString manufacturerInn;
    QString manufacturerName;
    std::optional<UnitDataModel> productUnits; // only when the message carries it
    QString balance;                           // decimal text

    static StockProductEntryModel fromProto(const morlan::StockProductEntry &message);
    QVariantMap toJson() const;
};
