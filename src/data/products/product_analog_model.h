/*
 * Holds an analog link as a plain value that can be filled from a protobuf message and written out
 * as a JSON map.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
// Declared by name only, which keeps the generated protobuf header out of every includer.
class ProductAnalog;
}

// An analog link between two products (morlan.ProductAnalog).
struct ProductAnalogModel {
    QString id;
    QString productId;
    QString analogProductId;
    QString ratio;
    bool isBidirectional = false;
    std::optional<QString> note;
    std::optional<QDateTime> createdAt;
    std::optional<QString> productName;
    std::optional<QString> productModel;
    std::optional<QString> analogProductName;
    std::optional<QString> analogProductModel;
    bool inverted = false;

    static ProductAnalogModel fromProto(const morlan::ProductAnalog &analog);
    QVariantMap toJson() const;
};
