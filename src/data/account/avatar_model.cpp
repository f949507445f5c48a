/*
 * Turns an upload reply into a model and the model into a JSON map.
 */
#include "data/account/avatar_model.h"

#include "data/dto_lists.h"

#include "user.pb.h"

AvatarModel AvatarModel::fromProto(const morlan::AvatarResponse &reply) {
    AvatarModel m;
    m.id = QString::fromStdString(reply.id());
    m.contentType = DtoLists::optionalString(reply.contenttype());
    // Presence is asked for first, because size() alone also gives 0 for a field that was not
    // sent.
    if (reply.has_size())
        m.size = reply.size();
    m.filename = DtoLists::optionalString(reply.filename());
    return m;
}

// An optional field without a value gets no key, rather than a null.
QVariantMap AvatarModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id}};
    if (contentType)
        json.insert(QStringLiteral("content_type"), *contentType);
    if (size)
        json.insert(QStringLiteral("size"), *size);
    if (filename)
        json.insert(QStringLiteral("filename"), *filename);
    return json;
}
