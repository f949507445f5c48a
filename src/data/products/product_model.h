#pragma once

#include "data/orgs/org_model.h"
#include "data/units/unit_data_model.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WsProduct;
}

// A product of the workspace (morlan.WsProduct). Empty texts read as none;
// `units` and `manufacturer` are none when the message does not carry them.
struct ProductModel {
    QString id;
    QString name;
    std::optional<QString> fullName;
    std::optional<QString> model;
    std::optional<QString> article;
    std::optional<QString> description;
    std::optional<UnitDataModel> units;
    std::optional<OrgModel> manufacturer;
    bool isActive = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static ProductModel fromProto(const morlan::WsProduct &product);
    QVariantMap toJson() const;
};
