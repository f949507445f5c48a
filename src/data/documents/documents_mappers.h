#pragma once

// Document transfer objects to their entities; also used by the journal,
// supply-plan and substitution mappers for their document lists.

#include "data/documents/document_content_dto.h"
#include "data/documents/document_model.h"
#include "domain/documents/document.h"
#include "domain/documents/document_content.h"

inline DocumentLink toDomain(const DocumentLinkModel &model) {
    // The link's createdBy and createdAt are dropped here.
    return DocumentLink{model.entityType, model.entityId};
}

inline Document toDomain(const DocumentModel &model) {
    Document d;
    d.id = model.id;
    d.workspaceId = model.workspaceId;
    d.filename = model.filename;
    d.contentType = model.contentType;
    d.size = model.size;
    d.sha256 = model.sha256;
    d.note = model.note;
    d.uploadedBy = model.uploadedBy;
    d.createdAt = model.createdAt;
    d.links.reserve(model.links.size());
    for (const DocumentLinkModel &l : model.links)
        d.links.append(toDomain(l));
    return d;
}

inline DocumentContent toDomain(const DocumentContentDto &dto) {
    // Only the bytes go on; the metadata in dto.document is dropped.
    return DocumentContent{dto.data};
}

inline QList<Document> toDomain(const QList<DocumentModel> &models) {
    QList<Document> out;
    out.reserve(models.size());
    for (const DocumentModel &m : models)
        out.append(toDomain(m));
    return out;
}
