#pragma once

#include "domain/documents/document_link.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A file stored by the service with its metadata, and the entities it is
// attached to (journal operations, supply plans, substitutions).
struct Document {
    QString id;
    QString workspaceId;
    QString filename;
    QString contentType;
    qint64 size = 0; // bytes
    QString sha256;
    std::optional<QString> note;
    QString uploadedBy;
    std::optional<QDateTime> createdAt;
    QList<DocumentLink> links;
};
