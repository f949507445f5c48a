/*
 * Builds a downloaded document from its reply, copying the bytes by explicit size and leaving the
 * links empty.
 */
#include "data/documents/document_content_dto.h"

#include "documents.pb.h"

DocumentContentDto DocumentContentDto::fromProto(const morlan::DocumentContentResponse &reply) {
    return DocumentContentDto{DocumentModel::fromProto(reply.document()),
                              QByteArray(reply.data().data(), qsizetype(reply.data().size()))};
}
