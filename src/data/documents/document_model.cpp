/*
 * Builds document models from protobuf messages and writes them as maps. The fromProto overloads
 * converge on the one taking a QList of links: the response form first converts its repeated links
 * through DtoLists, while the list form relies on the default of no links. The two fields that may
 * be absent, note and createdAt, get a key in the map only when they hold a value.
 */
#include "data/documents/document_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "documents.pb.h"

namespace {

using DtoLists::str;

} // namespace

DocumentModel DocumentModel::fromProto(const morlan::DocumentMessage &m, const QList<DocumentLinkModel> &links) {
    DocumentModel d;
    d.id = str(m.id());
    d.workspaceId = str(m.workspaceid());
    d.filename = str(m.filename());
    d.contentType = str(m.contenttype());
    d.size = m.size();
    d.sha256 = str(m.sha256());
    // Presence decides, not content: a note sent as "" is kept as an empty text and later written,
    // while an unsent one stays none.
    if (m.has_note())
        d.note = str(m.note());
    d.uploadedBy = str(m.uploadedby());
    d.createdAt = DtoDates::_tsToDate(m.createdat());
    d.links = links;
    return d;
}

DocumentModel DocumentModel::fromProto(const morlan::DocumentMessage &m,
                                       const google::protobuf::RepeatedPtrField<morlan::DocumentLinkMessage> &links) {
    return fromProto(m, DtoLists::fromProtoList<DocumentLinkModel>(links));
}

DocumentModel DocumentModel::fromProtoResponse(const morlan::DocumentResponse &response) {
    return fromProto(response.document(), response.links());
}

QList<DocumentModel> DocumentModel::fromProtoList(const google::protobuf::RepeatedPtrField<morlan::DocumentMessage> &items) {
    QList<DocumentModel> out;
    out.reserve(items.size());
    for (const morlan::DocumentMessage &m : items)
        out.append(fromProto(m));
    return out;
}

QVariantMap DocumentModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("workspace_id"), workspaceId},
                     {QStringLiteral("filename"), filename},
                     {QStringLiteral("content_type"), contentType},
                     {QStringLiteral("size"), size},
                     {QStringLiteral("sha256"), sha256},
                     {QStringLiteral("uploaded_by"), uploadedBy}};
    if (note)
        json.insert(QStringLiteral("note"), *note);
    if (createdAt)
        json.insert(QStringLiteral("created_at"), *DtoDates::_dateToJson(createdAt));
    QVariantList linkList;
    for (const DocumentLinkModel &l : links)
        linkList.append(l.toJson());
    // Written even when the list is empty, so readers of the map can count on the key.
    json.insert(QStringLiteral("links"), linkList);
    return json;
}

