#pragma once

#include <QString>
#include <QVariantMap>

// One product of a move, as the client sends it.
struct MoveProductItemDto {
    QString productId;
    QString quantity; // decimal text

    QVariantMap toJson() const {
        return {{QStringLiteral("product_id"), productId}, {QStringLiteral("quantity"), quantity}};
    }
};
