#pragma once

#include "data/documents/document_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class SupplyPlanFullMessage;
}

// One plan position with the names the service resolved, from
// SupplyPlanFullMessage: the provider stock supplies the planned quantity
// of a product to the target stock.
struct SupplyPlanFullModel {
    QString id;
    QString providerId;
    QString providerName;
    QString targetId;
    QString targetName;
    QString productId;
    QString productName;
    QString productModel;
    QString productArticle;
    QString manufacturerName;
    QString unitName;
    QString plannedQty; // decimal text
    std::optional<QString> note;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    QList<DocumentModel> documents;

    static SupplyPlanFullModel fromProto(const morlan::SupplyPlanFullMessage &message);
    QVariantMap toJson() const;
};
