/*
 * Declares lookup, listing, upload, download, renaming, deletion and unlinking of documents. An
 * entity is named by its id and type together: both are required to list or unlink, while an
 * upload may leave them out. An upload takes its content whole, as one QByteArray.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/documents/document_content_dto.h"
#include "data/documents/document_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The operations of DocumentsService.
#define MORLAN_DOCUMENTS_API_OPERATIONS(OP) \
    OP(QCoro::Task<DocumentModel> getDocument(QString token, QString id)) \
    OP(QCoro::Task<QList<DocumentModel>> listDocumentsByEntity(QString token, QString entityId, QString entityType)) \
    OP(QCoro::Task<DocumentModel> uploadDocument(QString token, QByteArray data, std::optional<QString> entityId, \
                                                 std::optional<QString> entityType, QString filename, \
                                                 std::optional<QString> note)) \
    OP(QCoro::Task<DocumentContentDto> downloadDocument(QString token, QString id)) \
    OP(QCoro::Task<DocumentModel> updateDocumentFilename(QString token, QString filename, QString id)) \
    OP(QCoro::Task<QString> deleteDocument(QString token, QString id)) \
    OP(QCoro::Task<void> unlinkDocument(QString token, QString entityId, QString entityType, QString id))

class DocumentsApiClient {
public:
    virtual ~DocumentsApiClient() = default;

    // In unlinkDocument the document's id comes last, after entityId and entityType; all are
    // QString, so swapped arguments still compile.
    MORLAN_DOCUMENTS_API_OPERATIONS(MORLAN_API_PURE)
};
