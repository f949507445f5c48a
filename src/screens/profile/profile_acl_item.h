#pragma once

#include <QString>

// One access role the user holds, as the profile lists it.
struct ProfileAclItem {
    QString name;
    QString description;

    bool operator==(const ProfileAclItem &) const = default;
};
