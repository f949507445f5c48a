#pragma once

#include <QString>
#include <QVariantMap>

// One counted product of an inventory, as the client sends it.
struct InventoryItemDto {
    QString productId;
    QString quantity; // the counted quantity, decimal text

    QVariantMap toJson() const {
        return {{QStringLiteral("product_id"), productId}, {QStringLiteral("quantity"), quantity}};
    }
};
