/*
 * Reads the link between a document and an entity from its message and writes it as a map.
 */
#include "data/documents/document_link_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "documents.pb.h"

namespace {

using DtoLists::str;

} // namespace

DocumentLinkModel DocumentLinkModel::fromProto(const morlan::DocumentLinkMessage &m) {
    return DocumentLinkModel{str(m.entitytype()), str(m.entityid()), str(m.createdby()),
                             DtoDates::_tsToDate(m.createdat())};
}

QVariantMap DocumentLinkModel::toJson() const {
    QVariantMap json{{QStringLiteral("entity_type"), entityType},
                     {QStringLiteral("entity_id"), entityId},
                     {QStringLiteral("created_by"), createdBy}};
    // _tsToDate yields none for a zero timestamp, which is also what an unset one reads as, so
    // such links get no "created_at" key.
    if (createdAt)
        json.insert(QStringLiteral("created_at"), *DtoDates::_dateToJson(createdAt));
    return json;
}
