#pragma once

#include "domain/documents/document.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// An analog product supplied in place of a position's planned product.
struct SupplyPlanSubstitution {
    QString id;
    QString substituteProductId;
    QString qtyPlanned;    // decimal text
    QString qtySubstitute; // decimal text
    std::optional<QString> reason;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> cancelledAt; // set once cancelled
    QList<Document> documents;
};
