/*
 * Converts a user message into the model and the model into a JSON map. Both reply forms end in
 * fromProtoUser, so a new field is read there once and written in toJson.
 */
#include "data/account/user_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "common.pb.h"

UserModel UserModel::fromProtoUser(const morlan::User &u) {
    UserModel m;
    m.id = QString::fromStdString(u.id());
    m.email = QString::fromStdString(u.email());
    m.name = QString::fromStdString(u.name());
    m.acl = u.acl();
    m.blocked = u.blocked();
    m.vemail = u.vemail();
    m.vemailAt = DtoDates::_tsToDate(u.vemailat());
    m.createdAt = DtoDates::_tsToDate(u.createdat());
    m.updatedAt = DtoDates::_tsToDate(u.updatedat());
    m.blockedAt = DtoDates::_tsToDate(u.blockedat());
    m.lastLoginAt = DtoDates::_tsToDate(u.lastloginat());
    m.avatarId = DtoLists::optionalString(u.avatarid());
    m.hasPassword = u.haspassword();
    return m;
}

// For a reply without a user, protobuf returns a default message, so the result is a model with an
// empty id and not an error.
UserModel UserModel::fromProto(const morlan::UserResponse &reply) {
    return fromProtoUser(reply.user());
}

QVariantMap UserModel::toJson() const {
    // These keys are written even when the value is empty, zero or false; the avatar id below is
    // left out when unset.
    QVariantMap json{
        {QStringLiteral("id"), id},
        {QStringLiteral("email"), email},
        {QStringLiteral("name"), name},
        {QStringLiteral("acl"), acl},
        {QStringLiteral("blocked"), blocked},
        {QStringLiteral("vemail"), vemail},
        {QStringLiteral("has_password"), hasPassword},
    };
    DtoDates::putDate(json, "vemail_at", vemailAt);
    DtoDates::putDate(json, "created_at", createdAt);
    DtoDates::putDate(json, "updated_at", updatedAt);
    DtoDates::putDate(json, "blocked_at", blockedAt);
    DtoDates::putDate(json, "last_login_at", lastLoginAt);
    if (avatarId)
        json.insert(QStringLiteral("avatar_id"), *avatarId);
    return json;
}
