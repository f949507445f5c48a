#pragma once

#include "domain/documents/document.h"
#include "domain/documents/document_content.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Documents and their links to entities.
class DocumentsRepository {
public:
    virtual ~DocumentsRepository() = default;

    // The largest upload the service takes: 25 MiB.
    static constexpr qsizetype kMaxUploadBytes = 26'214'400;

    virtual QCoro::Task<Document> getDocument(QString id) = 0;
    // Without their links.
    virtual QCoro::Task<QList<Document>> listByEntity(QString entityId, QString entityType) = 0;
    // An upload over kMaxUploadBytes fails with ApiException 413
    // "common.payload_too_large" before anything is sent.
    virtual QCoro::Task<Document> upload(QByteArray data, std::optional<QString> entityId,
                                         std::optional<QString> entityType, QString filename,
                                         std::optional<QString> note) = 0;
    virtual QCoro::Task<DocumentContent> download(QString id) = 0;
    virtual QCoro::Task<Document> updateFilename(QString filename, QString id) = 0;
    // The service's message text.
    virtual QCoro::Task<QString> deleteDocument(QString id) = 0;
    virtual QCoro::Task<void> unlink(QString entityId, QString entityType, QString id) = 0;
};
