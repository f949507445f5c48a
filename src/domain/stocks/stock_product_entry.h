#pragma once

#include "domain/units/unit_data.h"

#include <QString>

#include <optional>

// The balance of one product on a stock.
struct StockProductEntry {
    QString productId;
    QString productName;
    QString productFullName;
    QString productModel;
    QString productArticle;
    QString manufacturerInn;
    QString manufacturerName;
    std::optional<UnitData> productUnits;
    QString balance; // decimal text
};
