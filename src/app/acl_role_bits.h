#pragma once

#include <QList>
#include <QString>

#include <optional>

// Bits of the global roles, resolved by name from the service's role list
// (SystemInfoService) at each call, with fixed fallbacks when the list has
// no such role.
class AclRoleBits {
public:
    static int user();  // "user", else 3
    static int root();  // "root", else 1
    static int admin(); // "admin", else 2
    // The bits of "root" and "admin".
    static QList<int> privileged();

    // The bit of the role whose trimmed lower-case name equals `name`.
    static std::optional<int> _resolveBitByName(const QString &name);
};
