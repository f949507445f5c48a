#pragma once

#include <QString>

#include <optional>

// One plan position: the provider stock is to supply the planned quantity
// of a product to the target stock.
struct SupplyPlan {
    QString id;
    QString providerId;
    QString providerName;
    QString targetId;
    QString productId;
    QString productName;
    QString productModel;
    QString productArticle;
    QString manufacturerName;
    QString unitName;
    QString plannedQty; // decimal text
    std::optional<QString> note;
};
