/*
 * Declares the DocumentsRepository implementation that reaches the service through an ApiClient
 * and takes its tokens from an AuthTokenManager.
 */
#pragma once

#include "domain/documents/documents_repository.h"

#include <memory>

class ApiClient;
class AuthTokenManager;

// Documents over "authorizedClient": the workspace token reaches the
// service while a workspace is connected, the global one otherwise.
class DocumentsRepositoryImpl : public DocumentsRepository {
public:
    // Both pointers must be non-null, since the operations dereference them without a check.
    DocumentsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    QCoro::Task<Document> getDocument(QString id) override;
    QCoro::Task<QList<Document>> listByEntity(QString entityId, QString entityType) override;
    QCoro::Task<Document> upload(QByteArray data, std::optional<QString> entityId, std::optional<QString> entityType,
                                 QString filename, std::optional<QString> note) override;
    QCoro::Task<DocumentContent> download(QString id) override;
    QCoro::Task<Document> updateFilename(QString filename, QString id) override;
    QCoro::Task<QString> deleteDocument(QString id) override;
    // Three QStrings in a row: entity id, entity type, then document id. The compiler cannot catch
    // a mix-up; listByEntity keeps the same order for the first two.
    QCoro::Task<void> unlink(QString entityId, QString entityType, QString id) override;

private:
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
