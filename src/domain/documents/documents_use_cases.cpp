/*
 * Forwards document requests and returns the repository's task as it is, so completion and failure
 * reach the caller straight from the repository.
 */
#include "domain/documents/documents_use_cases.h"

DocumentsUseCases::DocumentsUseCases(std::shared_ptr<DocumentsRepository> repository)
    : _repository(std::move(repository)) {}

QCoro::Task<Document> DocumentsUseCases::getDocument(QString id) {
    return _repository->getDocument(id);
}

QCoro::Task<QList<Document>> DocumentsUseCases::listByEntity(QString entityId, QString entityType) {
    return _repository->listByEntity(entityId, entityType);
}

QCoro::Task<Document> DocumentsUseCases::upload(QByteArray data, std::optional<QString> entityId,
                                                std::optional<QString> entityType, QString filename,
                                                std::optional<QString> note) {
    // The size is not tested here; the repository's contract rejects data over kMaxUploadBytes,
    // which is 25 * 1024 * 1024 = 26,214,400 bytes. Data of exactly that size is within the limit.
    return _repository->upload(data, entityId, entityType, filename, note);
}

QCoro::Task<DocumentContent> DocumentsUseCases::download(QString id) {
    return _repository->download(id);
}

QCoro::Task<Document> DocumentsUseCases::updateFilename(QString filename, QString id) {
    return _repository->updateFilename(filename, id);
}

QCoro::Task<QString> DocumentsUseCases::deleteDocument(QString id) {
    return _repository->deleteDocument(id);
}

// The entity's id and type come before the document's id, and all three are QString.
QCoro::Task<void> DocumentsUseCases::unlink(QString entityId, QString entityType, QString id) {
    return _repository->unlink(entityId, entityType, id);
}
