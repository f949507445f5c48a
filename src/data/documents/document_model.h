#pragma once

#include "data/documents/document_link_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class DocumentMessage;
class DocumentResponse;
}
namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}

// A stored document, from DocumentMessage; also read from the document
// lists of journal entries, supply plans and substitutions.
struct DocumentModel {
    QString id;
    QString workspaceId;
    QString filename;
    QString contentType;
    qint64 size = 0; // bytes
    QString sha256;
    std::optional<QString> note; // only when the message carries it
    QString uploadedBy;
    std::optional<QDateTime> createdAt;
    QList<DocumentLinkModel> links;

    static DocumentModel fromProto(const morlan::DocumentMessage &message,
                                   const QList<DocumentLinkModel> &links = {});
    static DocumentModel fromProto(const morlan::DocumentMessage &message,
                                   const google::protobuf::RepeatedPtrField<morlan::DocumentLinkMessage> &links);
    static DocumentModel fromProtoResponse(const morlan::DocumentResponse &response);
    // Each document of a repeated field, without links.
    static QList<DocumentModel> fromProtoList(const google::protobuf::RepeatedPtrField<morlan::DocumentMessage> &items);
    QVariantMap toJson() const;

    bool operator==(const DocumentModel &) const = default;
};
