#pragma once

#include <QString>

#include <optional>

// An analog link between two products with a ratio. `inverted` is true when
// the product whose analogs were listed is the link's analog product, so
// that the other end of the link is `productId`.
struct ProductAnalog {
    QString id;
    QString productId;
    QString analogProductId;
    QString ratio; // a decimal number as text
    bool isBidirectional = false;
    std::optional<QString> note;
    std::optional<QString> productName;
    std::optional<QString> productModel;
    std::optional<QString> analogProductName;
    std::optional<QString> analogProductModel;
    bool inverted = false;
};
