/*
 * Reads, lists, uploads, downloads, renames, deletes and unlinks documents through
 * DocumentsService. Each operation copies its arguments into a request, awaits _callRpc and
 * converts the reply; the metadata operations give back DocumentModel, while the download gives
 * the contents as a separate transfer object. A document is addressed by its id, and its tie to
 * another record by an entity type and entity id that belong together.
 */
#include "data/client/grpc_api_client_impl.h"

#include "documents.grpc.pb.h"

// DocumentsService. Only the upload and the download carry file contents
// and take the longer file deadline.

QCoro::Task<DocumentModel> GrpcApiClient::getDocument(QString token, QString id) {
    morlan::GetDocumentRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::DocumentResponse>(
        QStringLiteral("DocumentsService.Get"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(documents, Get));
    co_return DocumentModel::fromProtoResponse(reply);
}

QCoro::Task<QList<DocumentModel>> GrpcApiClient::listDocumentsByEntity(QString token, QString entityId,
                                                                       QString entityType) {
    morlan::ListDocumentsByEntityRequest request;
    // The type and the id together name the record. The signature takes entityId first, and both
    // are QString, so a swap would compile unnoticed.
    request.set_entitytype(entityType.toStdString());
    request.set_entityid(entityId.toStdString());
    const auto reply = co_await _callRpc<morlan::ListDocumentsResponse>(
        QStringLiteral("DocumentsService.ListByEntity"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(documents, ListByEntity));
    co_return DocumentModel::fromProtoList(reply.documents());
}

QCoro::Task<DocumentModel> GrpcApiClient::uploadDocument(QString token, QByteArray data,
                                                         std::optional<QString> entityId,
                                                         std::optional<QString> entityType, QString filename,
                                                         std::optional<QString> note) {
    morlan::UploadDocumentRequest request;
    request.set_filename(filename.toStdString());
    // The length is passed explicitly because file contents may hold zero bytes: for the bytes 50
    // 00 4B all three are sent, whereas a plain C string would end after the first. The bytes are
    // copied into the request, so `data` and the copy exist side by side for a while.
    request.set_data(data.constData(), size_t(data.size()));
    // Without an entity both fields go out as "".
    request.set_entitytype(grpc_convert::text(entityType));
    request.set_entityid(grpc_convert::text(entityId));
    // An absent note leaves the field unset, but a given empty note is still set, unlike the
    // entity fields above, where the two cases look the same.
    if (note)
        request.set_note(note->toStdString());
    const auto reply = co_await _callRpc<morlan::DocumentResponse>(
        QStringLiteral("DocumentsService.Upload"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(documents, Upload));
    co_return DocumentModel::fromProtoResponse(reply);
}

QCoro::Task<DocumentContentDto> GrpcApiClient::downloadDocument(QString token, QString id) {
    // The request type is the one getDocument uses; only the RPC and the options differ, and with
    // them the reply, which carries the contents.
    morlan::GetDocumentRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::DocumentContentResponse>(
        QStringLiteral("DocumentsService.Download"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(documents, Download));
    co_return DocumentContentDto::fromProto(reply);
}

QCoro::Task<DocumentModel> GrpcApiClient::updateDocumentFilename(QString token, QString filename, QString id) {
    morlan::UpdateDocumentFilenameRequest request;
    request.set_id(id.toStdString());
    request.set_filename(filename.toStdString());
    const auto reply = co_await _callRpc<morlan::DocumentResponse>(
        QStringLiteral("DocumentsService.UpdateFilename"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(documents, UpdateFilename));
    // The returned model is built from the service's reply, so its filename is the one the service
    // reports, not a copy of the argument.
    co_return DocumentModel::fromProtoResponse(reply);
}

QCoro::Task<QString> GrpcApiClient::deleteDocument(QString token, QString id) {
    morlan::DeleteDocumentRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("DocumentsService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(documents, Delete));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<void> GrpcApiClient::unlinkDocument(QString token, QString entityId, QString entityType, QString id) {
    morlan::DocumentLinkRequest request;
    request.set_id(id.toStdString());
    request.set_entitytype(entityType.toStdString());
    request.set_entityid(entityId.toStdString());
    // The reply text is dropped, but the call is still awaited, so the caller's task finishes only
    // after the call has. The reply type has to be spelled out, as _callRpc cannot deduce it from
    // its arguments.
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("DocumentsService.Unlink"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(documents, Unlink));
}
