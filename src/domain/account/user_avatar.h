#pragma once

#include <QString>

// The id of an uploaded avatar.
struct UserAvatar {
    QString id;

    bool operator==(const UserAvatar &) const = default;
};
