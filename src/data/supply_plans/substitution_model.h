#pragma once

#include "data/documents/document_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class SubstitutionMessage;
}

// One substitution of a plan position, from SubstitutionMessage: an analog
// product supplied in place of the planned one.
struct SubstitutionModel {
    QString id;
    QString workspaceId;
    QString planId;
    QString substituteProductId;
    QString qtyPlanned;
    QString qtySubstitute;
    std::optional<QString> operationId;
    std::optional<QString> reason;
    QString userId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> cancelledAt; // set once cancelled
    QList<DocumentModel> documents;

    static SubstitutionModel fromProto(const morlan::SubstitutionMessage &message);
    QVariantMap toJson() const;
};
