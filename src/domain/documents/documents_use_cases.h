/*
 * Wraps DocumentsRepository for callers, with the same operations and argument order.
 */
#pragma once

#include "domain/documents/documents_repository.h"

#include <memory>

// Documents: list, read, upload, download, rename, delete, unlink.
class DocumentsUseCases {
public:
    explicit DocumentsUseCases(std::shared_ptr<DocumentsRepository> repository);

    QCoro::Task<Document> getDocument(QString id);
    // The documents come back without their links; call getDocument for one whose links are
    // needed.
    QCoro::Task<QList<Document>> listByEntity(QString entityId, QString entityType);
    // The entity is given by two separate optionals, so pass both to attach the file or neither.
    QCoro::Task<Document> upload(QByteArray data, std::optional<QString> entityId, std::optional<QString> entityType,
                                 QString filename, std::optional<QString> note);
    QCoro::Task<DocumentContent> download(QString id);
    QCoro::Task<Document> updateFilename(QString filename, QString id);
    QCoro::Task<QString> deleteDocument(QString id);
    QCoro::Task<void> unlink(QString entityId, QString entityType, QString id);

private:
    std::shared_ptr<DocumentsRepository> _repository;
};
