#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class User;
class UserResponse;
}

// A user account: the signed-in user and the administrative user records.
struct UserModel {
    QString id;
    QString email;
    QString name;
    qint64 acl = 0; // role bit mask
    bool blocked = false;
    bool vemail = false; // e-mail verified
    std::optional<QDateTime> vemailAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> blockedAt;
    std::optional<QDateTime> lastLoginAt;
    std::optional<QString> avatarId;
    bool hasPassword = false;

    static UserModel fromProtoUser(const morlan::User &user);
    static UserModel fromProto(const morlan::UserResponse &reply);
    QVariantMap toJson() const;

    bool operator==(const UserModel &) const = default;
};
