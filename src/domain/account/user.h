#pragma once

#include "core/acl/acl.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A user account.
struct User {
    QString id{};
    QString email{};
    QString name{};
    qint64 acl = 0;                       // the global role bit mask
    bool blocked = false;
    bool vemail = false;                  // e-mail address verified
    std::optional<QDateTime> vemailAt{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};
    std::optional<QDateTime> blockedAt{};
    std::optional<QDateTime> lastLoginAt{};
    std::optional<QString> avatarId{};    // never an empty string
    bool hasPassword = false;             // false for accounts made through OAuth only

    bool hasAvatar() const { return avatarId.has_value() && !avatarId->isEmpty(); }
    Acl permissions() const { return Acl::fromInt64(acl); }
    bool hasPermission(int bit) const { return permissions().has(bit); }

    // Fields to replace; the clear flags win over a given value.
    struct Changes {
        std::optional<qint64> acl{};
        std::optional<QString> avatarId{};
        std::optional<bool> blocked{};
        std::optional<QDateTime> blockedAt{};
        std::optional<QString> email{};
        std::optional<QString> name{};
        bool clearAvatarId = false;
        bool clearBlockedAt = false;
    };
    User copyWith(const Changes &c) const;

    bool operator==(const User &) const = default;
};
