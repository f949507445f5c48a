/*
 * Routes document operations through call, which gets a label, an ApiClient member and the
 * arguments, but no statement of which token to use. The unnamed first parameter is ignored, so
 * callers cannot choose the token by passing a different one.
 */
#include "data/client/refreshing_api_client.h"

// DocumentsService: the workspace token while a workspace is connected,
// else the global one.

QCoro::Task<DocumentModel> RefreshingApiClient::getDocument(QString, QString id) {
    return call(QStringLiteral("getDocument"), &ApiClient::getDocument, id);
}

QCoro::Task<QList<DocumentModel>> RefreshingApiClient::listDocumentsByEntity(QString, QString entityId,
                                                                             QString entityType) {
    return call(QStringLiteral("listDocumentsByEntity"), &ApiClient::listDocumentsByEntity, entityId, entityType);
}

QCoro::Task<DocumentModel> RefreshingApiClient::uploadDocument(QString, QByteArray data,
                                                               std::optional<QString> entityId,
                                                               std::optional<QString> entityType, QString filename,
                                                               std::optional<QString> note) {
    // The entity link and the note are optional and stay nullopt when absent; nothing here
    // requires entityId and entityType to be given together.
    return call(QStringLiteral("uploadDocument"), &ApiClient::uploadDocument, data, entityId, entityType, filename,
                note);
}

QCoro::Task<DocumentContentDto> RefreshingApiClient::downloadDocument(QString, QString id) {
    return call(QStringLiteral("downloadDocument"), &ApiClient::downloadDocument, id);
}

QCoro::Task<DocumentModel> RefreshingApiClient::updateDocumentFilename(QString, QString filename, QString id) {
    // The new filename comes before the document id: ("a.pdf", "42") renames document 42, and the
    // reverse order compiles too.
    return call(QStringLiteral("updateDocumentFilename"), &ApiClient::updateDocumentFilename, filename, id);
}

QCoro::Task<QString> RefreshingApiClient::deleteDocument(QString, QString id) {
    return call(QStringLiteral("deleteDocument"), &ApiClient::deleteDocument, id);
}

QCoro::Task<void> RefreshingApiClient::unlinkDocument(QString, QString entityId, QString entityType, QString id) {
    // The document's own id comes last, after the pair naming the entity, whereas deleteDocument
    // takes the document id alone.
    return call(QStringLiteral("unlinkDocument"), &ApiClient::unlinkDocument, entityId, entityType, id);
}
