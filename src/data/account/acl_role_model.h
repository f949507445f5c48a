#pragma once

#include <QString>

namespace morlan {
class AclRoleInfo;
}

// One role of a role list: its name and bit number.
struct AclRoleModel {
    QString name;
    qint64 bit = 0;

    static AclRoleModel fromProto(const morlan::AclRoleInfo &role);

    bool operator==(const AclRoleModel &) const = default;
};
