/*
 * Runs the document operations as coroutines over ApiClient: fetch the token, await the call, map
 * the reply to a domain entity. Deletion returns the client's text as it is, and unlinking returns
 * nothing. An upload that is too large fails before the client is called; other errors are neither
 * caught nor translated here.
 */
#include "data/documents/documents_repository_impl.h"

#include "core/errors/api_exception.h"
#include "core/i18n/text_keys.h"
#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/documents/documents_mappers.h"
#include "data/tokens/auth_token_manager.h"

DocumentsRepositoryImpl::DocumentsRepositoryImpl(std::shared_ptr<ApiClient> client,
                                                 std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens)) {}

QString DocumentsRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<Document> DocumentsRepositoryImpl::getDocument(QString id) {
    co_return toDomain(co_await _client->getDocument(_token(), id));
}

QCoro::Task<QList<Document>> DocumentsRepositoryImpl::listByEntity(QString entityId, QString entityType) {
    co_return toDomain(co_await _client->listDocumentsByEntity(_token(), entityId, entityType));
}

// A file of exactly kMaxUploadBytes still passes, one byte more is refused with status 413. As
// this is a coroutine, the ApiException is stored in the task and thrown where the caller awaits
// it, not at the call itself.
QCoro::Task<Document> DocumentsRepositoryImpl::upload(QByteArray data, std::optional<QString> entityId,
                                                      std::optional<QString> entityType, QString filename,
                                                      std::optional<QString> note) {
    // Checked before the token is read: an oversized file never leaves.
    if (data.size() > kMaxUploadBytes)
        throw ApiException(413, std::nullopt, std::nullopt, QString(), std::nullopt, std::nullopt,
                           ERR_KEY("common.payload_too_large"));
    co_return toDomain(co_await _client->uploadDocument(_token(), data, entityId, entityType, filename, note));
}

QCoro::Task<DocumentContent> DocumentsRepositoryImpl::download(QString id) {
    co_return toDomain(co_await _client->downloadDocument(_token(), id));
}

QCoro::Task<Document> DocumentsRepositoryImpl::updateFilename(QString filename, QString id) {
    // The name comes before the id, unlike in updateConversionName of the converter; both are
    // QStrings, so a swap would compile.
    co_return toDomain(co_await _client->updateDocumentFilename(_token(), filename, id));
}

QCoro::Task<QString> DocumentsRepositoryImpl::deleteDocument(QString id) {
    co_return co_await _client->deleteDocument(_token(), id);
}

QCoro::Task<void> DocumentsRepositoryImpl::unlink(QString entityId, QString entityType, QString id) {
    co_await _client->unlinkDocument(_token(), entityId, entityType, id);
}
