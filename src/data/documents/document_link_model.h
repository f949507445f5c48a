#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class DocumentLinkMessage;
}

// An attachment of a document to an entity, from DocumentLinkMessage.
struct DocumentLinkModel {
    QString entityType;
    QString entityId;
    QString createdBy;
    std::optional<QDateTime> createdAt;

    static DocumentLinkModel fromProto(const morlan::DocumentLinkMessage &message);
    QVariantMap toJson() const;

    bool operator==(const DocumentLinkModel &) const = default;
};
