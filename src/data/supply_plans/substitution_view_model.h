#pragma once

#include "data/supply_plans/substitution_model.h"

#include <QString>
#include <QVariantMap>

namespace morlan {
class SubstitutionViewMessage;
}

// A substitution with the names the dialog shows, from
// SubstitutionViewMessage.
struct SubstitutionViewModel {
    SubstitutionModel substitution;
    QString plannedProductId;
    QString plannedProductName;
    QString plannedProductModel;
    QString substituteProductName;
    QString substituteProductModel;
    QString targetId;
    QString targetName;
    QString providerId;
    QString providerName;
    QString userName;
    int documentCount = 0;

    static SubstitutionViewModel fromProto(const morlan::SubstitutionViewMessage &message);
    // The substitution's own keys first, then the display fields, in one map.
    QVariantMap toJson() const;
};
